#pragma once
#include <cstdint>

namespace ws {

class World;
class GameObject;

// An index into the world's object table plus the generation of the object living there.
// Generation 0 never names a live object, so a default handle is empty.
struct ObjectHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool empty() const { return generation == 0; }
  friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

// A reference to a scene object that reads as empty once the object is destroyed.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(GameObject& o);           // NOLINT: references are handed around like pointers
  ObjectRef(GameObject* o);           // NOLINT
  ObjectRef(World* w, ObjectHandle h) : world_(w), handle_(h) {}

  GameObject* get() const;
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectHandle handle() const { return handle_; }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.handle_ == b.handle_; }

 private:
  World* world_ = nullptr;
  ObjectHandle handle_;
};

}  // namespace ws
