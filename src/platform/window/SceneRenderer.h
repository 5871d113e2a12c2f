#pragma once
// Draws the ShapeRenderer objects active in the hierarchy from the main camera, lit by one
// directional light: the sky's colour above the horizon and the ground's below it (the
// colour of the scene's ground plane, or a plain earth colour), then every shape.
#include <string>

#include "platform/Math.h"
#include "platform/window/Gl.h"

namespace ws {

class World;

class SceneRenderer {
 public:
  Color sky{0.53f, 0.72f, 0.90f, 1};               // above a scene's ground
  Color emptyBackground{0.10f, 0.11f, 0.14f, 1};  // scenes without a camera or ground (menus)
  Vector3 lightDirection{-0.4f, -1.0f, 0.3f};      // towards where the light goes

  SceneRenderer() = default;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  bool Open(std::string& error);
  // Clears the frame and draws the world's shapes; answers how many shapes it drew.
  int Draw(World& world, int screen_width, int screen_height);

 private:
  struct Mesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
  };
  Mesh meshes_[4];
  GLuint program_ = 0;
  GLint mvp_loc_ = -1, model_loc_ = -1, color_loc_ = -1, light_loc_ = -1, glow_loc_ = -1;
};

}  // namespace ws
