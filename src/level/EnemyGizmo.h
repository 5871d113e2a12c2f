#pragma once
// Marks an enemy spawn point in the scene editor with a solid sphere; nothing in play.
#include "platform/World.h"

namespace ws {

struct GizmoSphere {
  Vector3 center;
  float radius = 0;
  Color color;
};

class EnemyGizmo : public Behaviour {
 public:
  Color color{1, 1, 1, 1};
  float size = 0.4f;

  // What an editor view draws for this marker.
  GizmoSphere OnDrawGizmos() const;

  static void Register(Ops<EnemyGizmo>& ops) {
    ops.field("color", &EnemyGizmo::color)
        .field("size", &EnemyGizmo::size);
  }
};

}  // namespace ws
