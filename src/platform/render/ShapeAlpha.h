#pragma once
// Showing and hiding looks-only effects by their see-through: a shape whose alpha is 0 is not
// drawn. Effects stay active all along, so they start once and then cost nothing per frame
// (an inactive object's behaviours would wait to start, checked again every frame).
#include "platform/GameObject.h"
#include "platform/render/ShapeRenderer.h"

namespace ws {

// Every shape of `o` and of everything under it.
inline void SetShapeAlpha(GameObject& o, float alpha) {
  for (auto* r : o.GetComponents<ShapeRenderer>()) r->color.a = alpha;
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* c = o.child(i)) SetShapeAlpha(*c, alpha);
}

// Whether any shape of `o` or under it would be drawn.
inline bool ShapeShown(const GameObject& o) {
  if (!o.activeInHierarchy()) return false;
  for (auto* r : o.GetComponents<ShapeRenderer>())
    if (r->enabled() && r->color.a > 0) return true;
  for (size_t i = 0; i < o.childCount(); ++i)
    if (const GameObject* c = o.child(i); c && ShapeShown(*c)) return true;
  return false;
}

}  // namespace ws
