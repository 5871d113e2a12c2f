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

// An upright capsule that walks over the ground, measured from its feet: `radius` round and
// `height` tall. It steps over anything lower than `stepHeight` (the ground itself among them).
struct WalkerCapsule {
  float radius = 0.4f;
  float height = 1.8f;
  float stepHeight = 0.3f;
};

// The part of a map that walkers may stand on, in x and z: the map's edges.
struct WalkArea {
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
};

// Where a shape pushes a capsule out of itself: `normal` points from the shape to the capsule,
// `depth` is how far the capsule must go along it to touch no more.
struct Contact {
  Vector3 normal;
  float depth = 0;
};

// Colliders, ray casts and rigid bodies of one world. Colliders and bodies register
// themselves while they are enabled and active, so a query walks only live shapes.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  Vector3 gravity{0, -9.81f, 0};
  // When set, no rigid body sinks below this height: it rests there and loses its
  // downward speed. There is no other collision response.
  std::optional<float> groundHeight;
  // When set, walkers stay inside it, their whole radius in from its edges.
  std::optional<WalkArea> walkArea;

  // Moves the rigid bodies by one frame of game time.
  void Step(World&, double dt);

  // The nearest hit among colliders whose layer bit is in the mask, within max_distance.
  // A ray that starts inside a shape does not hit that shape.
  bool Raycast(const Ray& ray, RaycastHit& out, float max_distance = kInfinity,
               int layer_mask = kAllLayers) const;
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float max_distance = kInfinity,
                                     int layer_mask = kAllLayers) const;

  // Walks an upright capsule from `feet` by the horizontal `move` and returns where its feet
  // end up. It stops at colliders whose layer bit is in the mask and slides along them, does
  // not pass through thin ones at any speed, and stays in the walk area. The colliders of
  // `self` and of its children are not in its way.
  Vector3 MoveCapsule(Vector3 feet, Vector3 move, const WalkerCapsule& shape, int layer_mask,
                      const GameObject* self = nullptr) const;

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
  mutable std::vector<const Collider*> near_;  // kept between moves: no allocation per walk
};

}  // namespace ws
