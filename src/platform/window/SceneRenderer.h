#pragma once
// Draws the ShapeRenderer objects active in the hierarchy from the main camera, lit by one
// directional light, with their baked meshes and textures (WorldArt). A scene with ground (a plane shape) is outdoors: a sky dome, the ground
// to the horizon in its colour with a pattern of tiles, distance fog, as the world's
// RenderSettings say (a clear midday sky without them); a scene without keeps a plain
// background behind its shapes.
#include <string>

#include "platform/Math.h"
#include "platform/window/Gl.h"
#include "platform/window/WorldArt.h"

namespace ws {

class World;

class SceneRenderer {
 public:
  Color emptyBackground{0.10f, 0.11f, 0.14f, 1};  // scenes without a camera or ground (menus)

  SceneRenderer() = default;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  bool Open(std::string& error);
  // Clears the frame and draws the world's shapes; answers how many shapes it drew.
  int Draw(World& world, int screen_width, int screen_height);

 private:
  // Binds the texture `name` (one repeat every `metres`) for the next shape, or none.
  void Texture(const std::string& name, float metres, World& world);
  WorldArt::Mesh meshes_[4];
  WorldArt art_;
  GLuint program_ = 0;
  GLint mvp_loc_ = -1, model_loc_ = -1, color_loc_ = -1, light_loc_ = -1, glow_loc_ = -1, world_loc_ = -1;
  GLint scale_loc_ = -1, textured_loc_ = -1, tex_scale_loc_ = -1;
  GLint ground_loc_ = -1, sky_loc_ = -1, eye_loc_ = -1, horizon_loc_ = -1, zenith_loc_ = -1, fog_loc_ = -1;
};

}  // namespace ws
