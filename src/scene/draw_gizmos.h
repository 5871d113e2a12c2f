#pragma once
// A marker for the scene editor (a sphere of `size` in `color` at the object); it has no
// part in the running game, so nothing here draws.
#include "platform/World.h"

namespace ws {

class draw_gizmos : public Behaviour {
 public:
  Color color{1, 1, 1, 1};
  float size = 0.4f;

  static void Register(Ops<draw_gizmos>& ops) {
    ops.field("color", &draw_gizmos::color)
        .field("size", &draw_gizmos::size);
  }
};

}  // namespace ws
