#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace ws {

// A collider switched off while its object is being destroyed gets no OnDisable; leaving
// here as well keeps the list from holding freed memory.
Collider::~Collider() { Leave(); }

void Collider::OnEnable() { world().physics().Register(*this); }
void Collider::OnDisable() { Leave(); }

void Collider::Leave() {
  if (physics_) physics_->Unregister(*this);
}

bool Collider::Intersect(const Ray& ray, float max_distance, RaycastHit& hit) const {
  bool ok = false;
  switch (shape) {
    case ColliderShape::Sphere: ok = HitSphere(ray, hit); break;
    case ColliderShape::Box: ok = HitBox(ray, hit); break;
    case ColliderShape::Capsule: ok = HitCapsule(ray, hit); break;
  }
  if (!ok || hit.distance > max_distance) return false;
  hit.point = ray.origin + ray.direction * hit.distance;
  hit.collider = const_cast<Collider*>(this);
  return true;
}

namespace {

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Entry distance of a unit ray into a sphere; false when the ray starts inside or misses.
bool EnterSphere(const Ray& ray, Vector3 c, float r, float& t) {
  Vector3 oc = ray.origin - c;
  float b = Vector3::Dot(oc, ray.direction);
  float cc = Vector3::Dot(oc, oc) - r * r;
  if (cc < 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return t >= 0;
}

}  // namespace

bool Collider::HitSphere(const Ray& ray, RaycastHit& hit) const {
  const Transform& tr = transform();
  Vector3 s = tr.lossyScale();
  float r = radius * std::max(std::fabs(s.x), MaxAbs(s.y, s.z));
  if (r <= 0) return false;
  Vector3 c = tr.TransformPoint(center);
  float t;
  if (!EnterSphere(ray, c, r, t)) return false;
  hit.distance = t;
  hit.normal = (ray.origin + ray.direction * t - c).normalized();
  return true;
}

// Slabs in the box's own space. The local direction is not renormalised, so a local
// parameter is the same world distance.
bool Collider::HitBox(const Ray& ray, RaycastHit& hit) const {
  const Transform& tr = transform();
  Vector3 s = tr.lossyScale();
  if (s.x == 0 || s.y == 0 || s.z == 0) return false;
  Quaternion inv = tr.rotation().inverse();
  Vector3 o = tr.InverseTransformPoint(ray.origin) - center;
  Vector3 d = inv * ray.direction;
  d = {d.x / s.x, d.y / s.y, d.z / s.z};
  const float half[3] = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
  const float oo[3] = {o.x, o.y, o.z};
  const float dd[3] = {d.x, d.y, d.z};
  float t_near = -Physics::kInfinity, t_far = Physics::kInfinity;
  int near_axis = -1;
  float near_sign = 0;
  for (int k = 0; k < 3; ++k) {
    if (dd[k] == 0) {
      if (oo[k] < -half[k] || oo[k] > half[k]) return false;
      continue;
    }
    float t1 = (-half[k] - oo[k]) / dd[k];
    float t2 = (half[k] - oo[k]) / dd[k];
    float sign = -1;  // entering through the -half face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    if (t1 > t_near) {
      t_near = t1;
      near_axis = k;
      near_sign = sign;
    }
    t_far = std::min(t_far, t2);
    if (t_near > t_far) return false;
  }
  if (near_axis < 0 || t_near < 0) return false;  // behind, or the ray starts inside
  Vector3 n;
  (near_axis == 0 ? n.x : near_axis == 1 ? n.y : n.z) = near_sign;
  // Normals go through the inverse transpose: divide by the scale, then rotate.
  hit.normal = (tr.rotation() * Vector3{n.x / s.x, n.y / s.y, n.z / s.z}).normalized();
  hit.distance = t_near;
  return true;
}

bool Collider::HitCapsule(const Ray& ray, RaycastHit& hit) const {
  const Transform& tr = transform();
  Vector3 s = tr.lossyScale();
  int ax = std::clamp(axis, 0, 2);
  const float sc[3] = {s.x, s.y, s.z};
  float r = radius * MaxAbs(sc[(ax + 1) % 3], sc[(ax + 2) % 3]);
  if (r <= 0) return false;
  float h = height * std::fabs(sc[ax]);
  Vector3 local_axis;
  (ax == 0 ? local_axis.x : ax == 1 ? local_axis.y : local_axis.z) = 1;
  Vector3 u = (tr.rotation() * local_axis).normalized();
  Vector3 c = tr.TransformPoint(center);
  float half = std::max(0.0f, h * 0.5f - r);
  Vector3 p0 = c - u * half;
  float len = 2 * half;

  // Inside the capsule: nearest point of the segment closer than the radius.
  Vector3 oa = ray.origin - p0;
  float along = Clamp(Vector3::Dot(oa, u), 0, len);
  if ((oa - u * along).sqrMagnitude() < r * r) return false;

  bool found = false;
  float best = Physics::kInfinity;
  Vector3 normal;
  if (len > 0) {
    Vector3 dp = ray.direction - u * Vector3::Dot(ray.direction, u);
    Vector3 op = oa - u * Vector3::Dot(oa, u);
    float a = Vector3::Dot(dp, dp);
    float b = Vector3::Dot(op, dp);
    float cc = Vector3::Dot(op, op) - r * r;
    float disc = b * b - a * cc;
    if (a > 1e-12f && disc >= 0) {
      float t = (-b - std::sqrt(disc)) / a;
      float y = Vector3::Dot(oa + ray.direction * t, u);
      if (t >= 0 && y >= 0 && y <= len) {
        found = true;
        best = t;
        normal = (op + dp * t).normalized();
      }
    }
  }
  for (Vector3 end : {p0, p0 + u * len}) {
    float t;
    if (EnterSphere(ray, end, r, t) && t < best) {
      found = true;
      best = t;
      normal = (ray.origin + ray.direction * t - end).normalized();
    }
  }
  if (!found) return false;
  hit.distance = best;
  hit.normal = normal;
  return true;
}

}  // namespace ws
