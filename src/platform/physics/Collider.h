#pragma once
#include <cstddef>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/physics/Physics.h"

namespace ws {

enum class ColliderShape { Sphere, Box, Capsule };

// A shape for ray casts, in the object's local space; the object's layer is its collision
// layer. It takes part in queries while it is enabled and its object is active.
class Collider : public Behaviour {
 public:
  Collider() = default;
  explicit Collider(ColliderShape s) : shape(s) {}
  ~Collider() override;

  ColliderShape shape = ColliderShape::Box;
  Vector3 center;
  float radius = 0.5f;            // sphere and capsule
  Vector3 size = Vector3::one();  // box
  float height = 2.0f;            // capsule, end to end
  int axis = 1;                   // capsule: 0 = x, 1 = y, 2 = z

  void OnEnable() override;
  void OnDisable() override;

  // Hit of a ray whose direction is unit length, at a distance in [0, max_distance].
  bool Intersect(const Ray& ray, float max_distance, RaycastHit& hit) const;
  // Whether the capsule round the segment a-b with radius r overlaps this shape, and if so
  // the shortest way out of it.
  bool Overlap(Vector3 a, Vector3 b, float r, Contact& out) const;
  // A sphere holding the whole shape in the world, for a quick test before the exact one.
  void Bounds(Vector3& centre, float& radius) const;

  static void Register(Ops<Collider>& ops) {
    ops.field("shape", &Collider::shape)
        .field("center", &Collider::center)
        .field("radius", &Collider::radius)
        .field("size", &Collider::size)
        .field("height", &Collider::height)
        .field("axis", &Collider::axis);
  }

 private:
  friend class Physics;
  void Leave();
  bool HitSphere(const Ray& ray, RaycastHit& hit) const;
  bool HitBox(const Ray& ray, RaycastHit& hit) const;
  bool HitCapsule(const Ray& ray, RaycastHit& hit) const;
  bool OverlapBox(Vector3 a, Vector3 b, float r, Contact& out) const;
  // The shape's own segment and radius in the world: a sphere is a capsule of no length.
  void Segment(Vector3& p0, Vector3& p1, float& r) const;

  Physics* physics_ = nullptr;  // where it is registered, while it is
  size_t slot_ = 0;
  // What Bounds' radius was last worked out from, and that radius: every walker asks for it
  // each frame, and it changes only with the shape or its object's scale.
  struct BoundsOf {
    ColliderShape shape = ColliderShape::Box;
    Vector3 center, size, scale;
    float radius = 0, height = 0;
    friend bool operator==(const BoundsOf&, const BoundsOf&) = default;
  };
  mutable BoundsOf bounds_of_;
  mutable float bounds_radius_ = -1;  // below 0 until first worked out
};

}  // namespace ws
