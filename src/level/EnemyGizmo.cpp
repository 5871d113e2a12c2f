/*
 * Returns the marker's sphere by value, using size directly as the radius.
 */
#include "level/EnemyGizmo.h"

namespace ws {

GizmoSphere EnemyGizmo::OnDrawGizmos() const { return {transform().position(), size, color}; }

}  // namespace ws
