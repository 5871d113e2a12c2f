#pragma once
// The baked meshes and textures of the world (content/world/, made by the build from
// art/world/) as the window holds them: each uploaded on first use by name. One that cannot
// be read is reported once, naming the file and what is wrong, and the shape is drawn without
// it (a box for a mesh, its plain colour for a texture).
#include <map>
#include <string>

#include "platform/window/Gl.h"

namespace ws {

class Log;

class WorldArt {
 public:
  struct Mesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
  };

  std::string folder;  // content/world unless something chose another

  WorldArt() = default;
  WorldArt(const WorldArt&) = delete;
  WorldArt& operator=(const WorldArt&) = delete;
  ~WorldArt();

  // Null when there is no such mesh or it is damaged.
  const Mesh* MeshNamed(const std::string& name, Log& log);
  // 0 when there is no such texture or it is damaged.
  GLuint TextureNamed(const std::string& name, Log& log);

  // Vertices of x y z nx ny nz, or of x y z nx ny nz shade (`stride` 7) into a vertex array.
  static Mesh Upload(const float* v, size_t floats, int stride);

 private:
  std::string Folder();
  std::map<std::string, Mesh, std::less<>> meshes_;
  std::map<std::string, GLuint, std::less<>> textures_;
};

}  // namespace ws
