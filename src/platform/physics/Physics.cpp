#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ws {

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

// Swap-and-pop keeps removal O(1); each item remembers its slot.
template <class T>
void Physics::Add(std::vector<T*>& list, T& item) {
  item.slot_ = list.size();
  list.push_back(&item);
}

template <class T>
void Physics::Remove(std::vector<T*>& list, T& item) {
  size_t i = item.slot_;
  if (i >= list.size() || list[i] != &item) return;
  list[i] = list.back();
  list[i]->slot_ = i;
  list.pop_back();
}

void Physics::Register(Collider& c) {
  if (c.physics_) return;
  Add(colliders_, c);
  c.physics_ = this;
}

void Physics::Unregister(Collider& c) {
  if (c.physics_ != this) return;
  Remove(colliders_, c);
  c.physics_ = nullptr;
}

void Physics::Register(Rigidbody& b) {
  if (b.physics_) return;
  Add(bodies_, b);
  b.physics_ = this;
}

void Physics::Unregister(Rigidbody& b) {
  if (b.physics_ != this) return;
  Remove(bodies_, b);
  b.physics_ = nullptr;
}

void Physics::Step(World&, double dt) {
  if (dt <= 0) return;
  const float* ground = groundHeight ? &*groundHeight : nullptr;
  for (Rigidbody* b : bodies_)
    if (b->isActiveAndEnabled()) b->Integrate(gravity, static_cast<float>(dt), ground);
}

namespace {
bool Usable(const Collider& c, int layer_mask) {
  return c.isActiveAndEnabled() && (LayerBit(c.gameObject().layer) & layer_mask) != 0;
}
bool Prepare(const Ray& ray, float max_distance, Ray& unit) {
  unit = {ray.origin, ray.direction.normalized()};
  return unit.direction.sqrMagnitude() > 0 && max_distance >= 0 && !std::isnan(max_distance);
}
// Whether a unit ray may hit the collider within max_distance, by the sphere round its shape:
// the exact test costs several times more, and most colliders are nowhere near the ray. The
// sphere is widened a little so that rounding never turns away a ray the exact test would take.
bool MayHit(const Collider& c, const Ray& unit, float max_distance) {
  Vector3 centre;
  float r = 0;
  c.Bounds(centre, r);
  r = r * 1.01f + 1e-3f;
  const Vector3 to = centre - unit.origin;
  const float along = Vector3::Dot(to, unit.direction);
  if (along + r < 0 || along - r > max_distance) return false;  // wholly behind, or beyond reach
  return Vector3::Dot(to, to) - along * along <= r * r;
}
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& out, float max_distance, int layer_mask) const {
  Ray unit;
  if (!Prepare(ray, max_distance, unit)) return false;
  bool found = false;
  RaycastHit best;
  best.distance = max_distance;
  for (const Collider* c : colliders_) {
    RaycastHit h;
    if (!Usable(*c, layer_mask) || !MayHit(*c, unit, best.distance) || !c->Intersect(unit, best.distance, h)) continue;
    if (!found || h.distance < best.distance) {
      best = h;
      found = true;
    }
  }
  if (found) out = best;
  return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float max_distance,
                                            int layer_mask) const {
  std::vector<RaycastHit> hits;
  Ray unit;
  if (!Prepare(ray, max_distance, unit)) return hits;
  for (const Collider* c : colliders_) {
    RaycastHit h;
    if (Usable(*c, layer_mask) && MayHit(*c, unit, max_distance) && c->Intersect(unit, max_distance, h))
      hits.push_back(h);
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

namespace {

bool Carries(const GameObject* self, const Collider& c) {
  if (!self) return false;
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (&t->gameObject() == self) return true;
  return false;
}

// Contacts steeper than this (the horizontal part of the way out) are under or over the
// walker: it steps onto them or walks below them rather than being pushed sideways.
constexpr float kWall = 0.5f;
constexpr int kRounds = 4;  // pushes per step: enough for a corner between two shapes

}  // namespace

// The move goes in steps of at most half the radius, each followed by pushes out of whatever
// the capsule then overlaps. A step that short cannot carry the axis past a shape's middle,
// so each push is out through the side the walker came from; what is left of the step runs
// along the wall, which is the slide.
Vector3 Physics::MoveCapsule(Vector3 feet, Vector3 move, const WalkerCapsule& shape, int layer_mask,
                             const GameObject* self) const {
  const float r = std::max(shape.radius, 0.01f);
  move.y = 0;
  const float length = move.magnitude();
  const float bottom = shape.stepHeight + r;
  const float top = std::max(bottom, shape.height - r);

  // Only what the whole move could reach is looked at in the steps.
  Vector3 mid = feet + move * 0.5f + Vector3{0, (bottom + top) * 0.5f, 0};
  const float reach = length * 0.5f + (top - bottom) * 0.5f + r;
  std::vector<const Collider*>& near = near_;
  near.clear();
  for (const Collider* c : colliders_) {
    if (!Usable(*c, layer_mask)) continue;
    Vector3 centre;
    float size;
    c->Bounds(centre, size);
    float d = reach + size;
    if ((centre - mid).sqrMagnitude() >= d * d || Carries(self, *c)) continue;
    near.push_back(c);
  }

  const int steps = std::max(1, static_cast<int>(std::ceil(length / (r * 0.5f))));
  const Vector3 step = move / static_cast<float>(steps);
  Vector3 at = feet;
  for (int i = 0; i < steps; ++i) {
    at = at + step;
    for (int round = 0; round < kRounds; ++round) {
      bool pushed = false;
      for (const Collider* c : near) {
        Contact hit;
        if (!c->Overlap(at + Vector3{0, bottom, 0}, at + Vector3{0, top, 0}, r, hit)) continue;
        Vector3 side{hit.normal.x, 0, hit.normal.z};
        float flat = side.magnitude();
        if (flat < kWall) continue;
        at = at + side * (hit.depth / (flat * flat) + 1e-4f);
        pushed = true;
      }
      if (!pushed) break;
    }
    if (walkArea) {
      at.x = Clamp(at.x, walkArea->minX + r, std::max(walkArea->minX + r, walkArea->maxX - r));
      at.z = Clamp(at.z, walkArea->minZ + r, std::max(walkArea->minZ + r, walkArea->maxZ - r));
    }
  }
  return at;
}

}  // namespace ws
