#pragma once
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "platform/Math.h"

namespace ws {

class Collider;
class GameObject;
class Rigidbody;
class Transform;
class World;

struct Ray {
  Vector3 origin;
  Vector3 direction;  // made unit length by the queries
  Vector3 GetPoint(float distance) const { return origin + direction.normalized() * distance; }
};

// A ray cast result. The pointers are good for the frame in which the query ran.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  GameObject* gameObject() const;
  Transform* transform() const;
};

// Layer masks: bit n stands for layer n.
constexpr int LayerBit(int layer) {
  return (layer >= 0 && layer < 32) ? static_cast<int>(1u << layer) : 0;
}
constexpr int kAllLayers = ~0;

// Colliders, ray casts and rigid bodies of one world. Colliders and bodies register
// themselves while they are enabled and active, so a query walks only live shapes.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  Vector3 gravity{0, -9.81f, 0};
  // When set, no rigid body sinks below this height: it rests there and loses its
  // downward speed. There is no other collision response.
  std::optional<float> groundHeight;

  // Moves the rigid bodies by one frame of game time.
  void Step(World&, double dt);

  // The nearest hit among colliders whose layer bit is in the mask, within max_distance.
  // A ray that starts inside a shape does not hit that shape.
  bool Raycast(const Ray& ray, RaycastHit& out, float max_distance = kInfinity,
               int layer_mask = kAllLayers) const;
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float max_distance = kInfinity,
                                     int layer_mask = kAllLayers) const;

  size_t colliderCount() const { return colliders_.size(); }
  size_t bodyCount() const { return bodies_.size(); }

  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Rigidbody& b);
  void Unregister(Rigidbody& b);

 private:
  template <class T>
  static void Add(std::vector<T*>& list, T& item);
  template <class T>
  static void Remove(std::vector<T*>& list, T& item);

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
};

}  // namespace ws
