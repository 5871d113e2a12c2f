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
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& out, float max_distance, int layer_mask) const {
  Ray unit;
  if (!Prepare(ray, max_distance, unit)) return false;
  bool found = false;
  RaycastHit best;
  best.distance = max_distance;
  for (const Collider* c : colliders_) {
    RaycastHit h;
    if (!Usable(*c, layer_mask) || !c->Intersect(unit, best.distance, h)) continue;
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
    if (Usable(*c, layer_mask) && c->Intersect(unit, max_distance, h)) hits.push_back(h);
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace ws
