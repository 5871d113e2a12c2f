#pragma once
// What a window draws of a scene object: one shape in one colour, placed, turned and scaled by
// the object's transform (a unit shape scaled by `size`, centred on the object). A Mesh is
// content/world/<mesh>.mesh, baked from its recipe; a `texture` (content/world/<texture>.png)
// lays its grain over the colour, one repeat every `textureScale` metres.
// Headless runs keep it as data; the console and tests read it like any component.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace ws {

enum class Shape { Box, Capsule, Plane, Wedge, Mesh };

class ShapeRenderer : public Behaviour {
 public:
  Shape shape = Shape::Box;
  Color color{0.7f, 0.7f, 0.7f, 1.0f};
  Vector3 size{1, 1, 1};  // metres along the object's own axes (a plane is size.x by size.z)
  // Shines with its own colour, unlit (a muzzle flash, a tracer, sparks). See-through shapes
  // (alpha under 1) are drawn after the solid ones, so what is behind them shows.
  bool glow = false;
  std::string mesh;      // the baked mesh a Mesh draws (a box while it cannot be read)
  std::string texture;   // none when empty
  float textureScale = 1;

  static void Register(Ops<ShapeRenderer>& ops) {
    ops.field("color", &ShapeRenderer::color).field("size", &ShapeRenderer::size).field("glow", &ShapeRenderer::glow);
    ops.field("mesh", &ShapeRenderer::mesh).field("texture", &ShapeRenderer::texture).field("textureScale", &ShapeRenderer::textureScale);
  }
};

}  // namespace ws
