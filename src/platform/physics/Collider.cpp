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
  Vector3 p0, p1;
  float r;
  Segment(p0, p1, r);
  if (r <= 0) return false;
  float len = Vector3::Distance(p0, p1);
  Vector3 u = len > 0 ? (p1 - p0) / len : Vector3{0, 1, 0};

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

void Collider::Segment(Vector3& p0, Vector3& p1, float& r) const {
  const Transform& tr = transform();
  Vector3 s = tr.lossyScale();
  Vector3 c = tr.TransformPoint(center);
  if (shape == ColliderShape::Sphere) {
    p0 = p1 = c;
    r = radius * std::max(std::fabs(s.x), MaxAbs(s.y, s.z));
    return;
  }
  int ax = std::clamp(axis, 0, 2);
  const float sc[3] = {s.x, s.y, s.z};
  r = radius * MaxAbs(sc[(ax + 1) % 3], sc[(ax + 2) % 3]);
  Vector3 local_axis;
  (ax == 0 ? local_axis.x : ax == 1 ? local_axis.y : local_axis.z) = 1;
  Vector3 u = (tr.rotation() * local_axis).normalized();
  float half = std::max(0.0f, height * std::fabs(sc[ax]) * 0.5f - r);
  p0 = c - u * half;
  p1 = c + u * half;
}

// About the object's own place rather than the shape's centre: that needs no rotation, and
// this runs for every collider near every walker each frame.
void Collider::Bounds(Vector3& centre, float& r) const {
  const Transform& tr = transform();
  Vector3 s = tr.lossyScale();
  centre = tr.position();
  const BoundsOf now{shape, center, size, s, radius, height};
  if (bounds_radius_ >= 0 && now == bounds_of_) {
    r = bounds_radius_;
    return;
  }
  Vector3 a{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  const float most = std::max(a.x, std::max(a.y, a.z));
  float extent = 0;
  switch (shape) {
    case ColliderShape::Sphere: extent = radius * most; break;
    case ColliderShape::Box: extent = 0.5f * Vector3{size.x * a.x, size.y * a.y, size.z * a.z}.magnitude(); break;
    case ColliderShape::Capsule: extent = std::max(std::fabs(radius), std::fabs(height) * 0.5f) * most; break;
  }
  r = extent + Vector3::Scale(a, center).magnitude();
  bounds_of_ = now;
  bounds_radius_ = r;  // a negative or NaN radius is worked out again each time
}

namespace {

// The closest points of two segments, p on a-b and q on c-d (both may have no length).
void ClosestOfSegments(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3& p, Vector3& q) {
  Vector3 u = b - a, v = d - c, w = a - c;
  float uu = Vector3::Dot(u, u), vv = Vector3::Dot(v, v), uv = Vector3::Dot(u, v);
  float uw = Vector3::Dot(u, w), vw = Vector3::Dot(v, w);
  float s = 0, t = 0;
  constexpr float kTiny = 1e-9f;
  if (uu <= kTiny && vv <= kTiny) {
  } else if (uu <= kTiny) {
    t = Clamp01(vw / vv);
  } else if (vv <= kTiny) {
    s = Clamp01(-uw / uu);
  } else {
    float denom = uu * vv - uv * uv;
    s = denom > kTiny ? Clamp01((uv * vw - vv * uw) / denom) : 0;
    t = (uv * s + vw) / vv;
    if (t < 0 || t > 1) {
      t = Clamp01(t);
      s = Clamp01((uv * t - uw) / uu);
    }
  }
  p = a + u * s;
  q = c + v * t;
}

Vector3 ClampToBox(Vector3 p, Vector3 h) {
  return {Clamp(p.x, -h.x, h.x), Clamp(p.y, -h.y, h.y), Clamp(p.z, -h.z, h.z)};
}

// A point of the capsule's axis closer than its radius to the other shape's nearest point
// means an overlap; the way out is along the line between the two.
bool Separate(Vector3 on_axis, Vector3 on_shape, float reach, Contact& out) {
  Vector3 gap = on_axis - on_shape;
  float d2 = gap.sqrMagnitude();
  if (d2 >= reach * reach) return false;
  float d = std::sqrt(d2);
  if (d <= 1e-6f) return false;  // the axes cross: no side to push to
  out.normal = gap / d;
  out.depth = reach - d;
  return true;
}

}  // namespace

bool Collider::Overlap(Vector3 a, Vector3 b, float r, Contact& out) const {
  if (shape == ColliderShape::Box) return OverlapBox(a, b, r, out);
  Vector3 p0, p1, p, q;
  float own;
  Segment(p0, p1, own);
  if (own <= 0) return false;
  ClosestOfSegments(a, b, p0, p1, p, q);
  return Separate(p, q, r + own, out);
}

// In the box's frame the box is [-h, h]. The segment point nearest the box is found by
// projecting back and forth between the two (both are convex, so it settles in a few rounds).
bool Collider::OverlapBox(Vector3 a, Vector3 b, float r, Contact& out) const {
  const Transform& tr = transform();
  Vector3 s = tr.lossyScale();
  Vector3 h{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
  Quaternion rot = tr.rotation();
  Quaternion inv = rot.inverse();
  Vector3 c = tr.TransformPoint(center);
  Vector3 la = inv * (a - c), ab = inv * (b - a);
  float len2 = Vector3::Dot(ab, ab);
  auto nearest_on_segment = [&](Vector3 q) {
    return len2 > 1e-12f ? Clamp01(Vector3::Dot(q - la, ab) / len2) : 0.0f;
  };
  float t = nearest_on_segment({});
  Vector3 p = la + ab * t, q = ClampToBox(p, h);
  for (int round = 0; round < 4; ++round) {
    float next = nearest_on_segment(q);
    if (std::fabs(next - t) < 1e-5f) break;
    t = next;
    p = la + ab * t;
    q = ClampToBox(p, h);
  }
  if (p.x != q.x || p.y != q.y || p.z != q.z) {
    if (!Separate(p, q, r, out)) return false;
    out.normal = rot * out.normal;
    return true;
  }
  // The axis runs through the box: out through the nearest face.
  const float depth[3] = {h.x - std::fabs(p.x), h.y - std::fabs(p.y), h.z - std::fabs(p.z)};
  int k = 0;
  for (int i = 1; i < 3; ++i)
    if (depth[i] < depth[k]) k = i;
  Vector3 n;
  const float side[3] = {p.x, p.y, p.z};
  (k == 0 ? n.x : k == 1 ? n.y : n.z) = side[k] < 0 ? -1.0f : 1.0f;
  out.normal = rot * n;
  out.depth = depth[k] + r;
  return true;
}

}  // namespace ws
