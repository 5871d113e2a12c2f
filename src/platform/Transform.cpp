/*
 * Keeps each transform's local values as the source and works out the world values from them on
 * demand. Local setters mark the subtree stale, and a later read refreshes the chain of parents
 * from the top down. World setters turn their argument into local values through the parent and
 * then use the local setters, so both routes mark the subtree in the same way.
 */
#include "platform/Transform.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace ws {

// A scale axis of zero cannot be undone; giving 0 keeps infinities and NaN out of the local
// values.
static float safe_div(float a, float b) { return std::fabs(b) < 1e-9f ? 0.0f : a / b; }

Transform* Transform::parent() const {
  GameObject* p = go_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::MarkStale() {
  // Stopping here is right only because everything below a stale transform is stale too, so
  // repeated moves with no read between them walk the subtree once.
  if (stale_) return;
  stale_ = true;
  World& w = go_->world();
  for (ObjectHandle h : go_->children_)
    if (GameObject* c = w.Raw(h)) c->transform_.MarkStale();
}

void Transform::Refresh() const {
  if (!stale_) return;
  if (Transform* p = parent()) {
    // The parent must be fresh before its world values are used. With an unrotated parent at
    // (10,0,0) of scale 2, local (1,0,0) becomes world (12,0,0).
    p->Refresh();
    world_position_ = p->world_position_ + p->world_rotation_ * Vector3::Scale(p->world_scale_, local_position_);
    world_rotation_ = p->world_rotation_ * local_rotation_;
    world_scale_ = Vector3::Scale(p->world_scale_, local_scale_);
  } else {
    world_position_ = local_position_;
    world_rotation_ = local_rotation_;
    world_scale_ = local_scale_;
  }
  stale_ = false;
}

void Transform::set_localPosition(Vector3 p) {
  local_position_ = p;
  MarkStale();
}

void Transform::set_localRotation(Quaternion q) {
  local_rotation_ = q;
  MarkStale();
}

void Transform::set_localScale(Vector3 s) {
  local_scale_ = s;
  MarkStale();
}

void Transform::set_position(Vector3 w) {
  Transform* p = parent();
  set_localPosition(p ? p->InverseTransformPoint(w) : w);
}

void Transform::set_rotation(Quaternion q) {
  Transform* p = parent();
  // Solves world = parent * local for the local rotation; normalizing stops rounding errors from
  // building up.
  set_localRotation(p ? (p->rotation().inverse() * q).normalized() : q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 w) const {
  // Undoes TransformPoint in reverse order: the offset, then the rotation, then the scale.
  Vector3 d = rotation().inverse() * (w - position());
  Vector3 s = lossyScale();
  return {safe_div(d.x, s.x), safe_div(d.y, s.y), safe_div(d.z, s.z)};
}

void Transform::Translate(Vector3 d, Space space) {
  set_position(position() + (space == Space::Self ? rotation() * d : d));
}

void Transform::Rotate(Vector3 euler, Space space) {
  Quaternion r = Quaternion::Euler(euler);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    set_localRotation((local_rotation_ * r).normalized());
  else
    set_rotation((r * rotation()).normalized());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
  Vector3 d = target - position();
  // A target at almost the same place gives no direction, so the rotation stays as it is.
  if (d.sqrMagnitude() > 1e-12f) set_rotation(Quaternion::LookRotation(d, up));
}

void Transform::SetParent(Transform* p, bool world_position_stays) {
  // Read before Reparent, which marks the subtree stale and changes what these would return.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 wscale = lossyScale();
  go_->world().Reparent(*go_, p ? &p->gameObject() : nullptr);
  if (world_position_stays) {
    set_position(wp);
    set_rotation(wr);
    // World scale 2 under a parent of scale 4 needs local scale 0.5.
    Vector3 ps = p ? p->lossyScale() : Vector3::one();
    set_localScale({safe_div(wscale.x, ps.x), safe_div(wscale.y, ps.y), safe_div(wscale.z, ps.z)});
  }
}

size_t Transform::childCount() const { return go_->childCount(); }

Transform* Transform::GetChild(size_t i) const {
  GameObject* c = go_->child(i);
  return c ? &c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view name) const {
  GameObject* c = go_->FindChild(name);
  return c ? &c->transform() : nullptr;
}

}  // namespace ws
