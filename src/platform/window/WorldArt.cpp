/*
 * Loads meshes and textures by name from the world folder into GL objects and keeps them until the
 * WorldArt is destroyed. MeshNamed and TextureNamed look in their maps first and store an empty
 * entry on failure, so a bad name is read and logged once. They and the destructor call GL, so a
 * context must be current.
 */
#include "platform/window/WorldArt.h"

#include <vector>

#include "platform/ContentDir.h"
#include "platform/ContentFile.h"
#include "platform/Log.h"
#include "platform/render/MeshFile.h"
#include "platform/ui/Picture.h"

namespace ws {

WorldArt::~WorldArt() {
  for (auto& [name, m] : meshes_) {
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
  }
  for (auto& [name, t] : textures_)
    if (t) glDeleteTextures(1, &t);
}

// The default is filled in on first use. Setting `folder` later affects only names not yet looked
// up, as the maps keep their results.
std::string WorldArt::Folder() {
  if (folder.empty()) folder = ContentDir() + "/world";
  return folder;
}

// `floats` counts single floats, not vertices or bytes. With stride 7 a vertex takes 28 bytes, the
// normal starts at byte 12 and the shade at 24; 42 floats give a count of 6, two triangles.
WorldArt::Mesh WorldArt::Upload(const float* v, size_t floats, int stride) {
  Mesh m;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats * sizeof(float)), v, GL_STATIC_DRAW);
  const GLsizei bytes = static_cast<GLsizei>(stride * sizeof(float));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, bytes, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, bytes, reinterpret_cast<void*>(3 * sizeof(float)));
  // Without a shade of their own, vertices take the attribute's constant value (1, set by the
  // renderer).
  if (stride > 6) {
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, bytes, reinterpret_cast<void*>(6 * sizeof(float)));
  }
  // The vertex array remembers the buffer of each attribute, so drawing needs only `vao`; `vbo` is
  // kept for deletion.
  glBindVertexArray(0);
  m.count = static_cast<GLsizei>(floats / static_cast<size_t>(stride));
  return m;
}

const WorldArt::Mesh* WorldArt::MeshNamed(const std::string& name, Log& log) {
  // A stored entry without a vertex array is an earlier failure. Pointers handed out stay valid as
  // more meshes load, because a std::map does not move its entries.
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second.vao ? &it->second : nullptr;
  const std::string path = Folder() + "/" + name + ".mesh";
  std::vector<float> v;
  std::string why;
  Mesh& m = meshes_[name];  // a mesh that fails stays empty: reported once
  // The name becomes part of a path, so separators and ".." are refused before the file is opened.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    log.Warning("mesh \"" + name + "\": not a mesh's name; drawn as a box");
    return nullptr;
  }
  if (!ReadMeshFile(path, v, why) || v.empty()) {
    log.Warning((why.empty() ? path + ": holds no triangle" : why) + "; drawn as a box");
    return nullptr;
  }
  m = Upload(v.data(), v.size(), static_cast<int>(kMeshFloatsPerVertex));
  return &m;
}

GLuint WorldArt::TextureNamed(const std::string& name, Log& log) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  // The new entry starts at 0, so the failure returns below leave that 0 behind as the remembered
  // answer.
  GLuint& t = textures_[name];
  if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    log.Warning("texture \"" + name + "\": not a texture's name; drawn in its plain colour");
    return 0;
  }
  const std::string path = Folder() + "/" + name + ".png";
  std::string bytes, why;
  std::shared_ptr<const Texture> picture;
  if (ReadFileText(path, kMaxPictureBytes, bytes, why)) picture = DecodePicture(bytes, path, why);
  else why = "cannot be read";
  if (!picture) {
    log.Warning(path + ": " + why + "; drawn in its plain colour");
    return 0;
  }
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               picture->pixels.data());
  // The minifying filter below reads mipmaps; without them the texture would be incomplete and
  // would not sample properly.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

}  // namespace ws
