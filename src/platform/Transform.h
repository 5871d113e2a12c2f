#pragma once
#include <cstddef>
#include <string_view>

#include "platform/Math.h"

namespace ws {

class GameObject;

enum class Space { Self, World };

// World values are kept from the last time they were asked for and worked out again only
// after this transform or one above it changed: a change marks the subtree below stale.
class Transform {
 public:
  explicit Transform(GameObject& owner) : go_(&owner) {}

  Vector3 localPosition() const { return local_position_; }
  void set_localPosition(Vector3 p);
  Quaternion localRotation() const { return local_rotation_; }
  void set_localRotation(Quaternion q);
  Vector3 localScale() const { return local_scale_; }
  void set_localScale(Vector3 s);

  Vector3 position() const {
    if (stale_) Refresh();
    return world_position_;
  }
  void set_position(Vector3 p);
  Quaternion rotation() const {
    if (stale_) Refresh();
    return world_rotation_;
  }
  void set_rotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
  Vector3 localEulerAngles() const { return local_rotation_.eulerAngles(); }
  void set_localEulerAngles(Vector3 e) { set_localRotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const {
    if (stale_) Refresh();
    return world_scale_;
  }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }

  void Translate(Vector3 d, Space space = Space::Self);
  void Rotate(Vector3 euler, Space space = Space::Self);
  void LookAt(Vector3 target, Vector3 up = Vector3::up());

  Transform* parent() const;
  // With world_position_stays the object keeps its place in the world; otherwise it keeps
  // its local values under the new parent.
  void SetParent(Transform* parent, bool world_position_stays = true);
  size_t childCount() const;
  Transform* GetChild(size_t i) const;
  Transform* Find(std::string_view name) const;  // direct child by name

  GameObject& gameObject() const { return *go_; }

 private:
  friend class World;
  void MarkStale();  // this and everything below
  void Refresh() const;

  GameObject* go_;
  Vector3 local_position_;
  Quaternion local_rotation_;
  Vector3 local_scale_ = Vector3::one();
  mutable Vector3 world_position_;
  mutable Quaternion world_rotation_;
  mutable Vector3 world_scale_ = Vector3::one();
  mutable bool stale_ = true;  // when set, so is every transform below
};

}  // namespace ws
