/*
 * Checks ray casts against spheres, boxes and capsules: the distance, normal and point of a hit,
 * the choice of the nearest by layer mask and length, and which colliders are in a world's list at
 * a given moment. A table covers the shapes one by one, each in its own world. Lane then sets
 * three shapes in a row for the tests of choice and of lifetime, where colliders are disabled,
 * destroyed or built late between casts. The last test compares the world's cast with each
 * collider's own Intersect over thousands of rays, so that early rejection cannot change a result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/ExpectVector.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"

namespace ws {
namespace {

// Leaves the collider's dimensions at their defaults, and the expected distances rest on those:
// sphere and capsule radius 0.5, capsule height 2, box side 1. A sphere at z = 10 is thus met at
// 9.5, and changing a default would shift many rows.
Collider& AddShape(World& w, const char* name, ColliderShape s, Vector3 at, int layer = 0) {
  auto& o = w.CreateObject(name);
  o.layer = layer;
  o.transform().set_position(at);
  return o.AddComponent<Collider>(s);
}

const Ray kAlongZ{{0, 0, 0}, {0, 0, 1}};

// For a miss, hits is false, and distance and normal are fillers that the loop does not compare.
struct ShapeCase {
  const char* what;
  std::function<void(World&)> build;
  Ray ray;
  bool hits;
  float distance;
  Vector3 normal;
};

TEST(Raycast, ShapesInTheirWorldPlaceRotationAndScale) {
  const ShapeCase cases[] = {
      {"sphere", [](World& w) { AddShape(w, "s", ColliderShape::Sphere, {0, 0, 10}); },
       kAlongZ, true, 9.5f, {0, 0, -1}},
      {"sphere grows with its largest scale",
       [](World& w) {
         // The largest factor, 3, applies to the radius in every direction although z is scaled by
         // 1: 10 - 0.5 * 3 = 8.5.
         AddShape(w, "s", ColliderShape::Sphere, {0, 0, 10}).transform().set_localScale({1, 3, 1});
       },
       kAlongZ, true, 8.5f, {0, 0, -1}},
      {"sphere off to the side is missed",
       [](World& w) { AddShape(w, "s", ColliderShape::Sphere, {0.6f, 0, 10}); }, kAlongZ, false, 0, {}},
      {"sphere behind the ray is missed",
       [](World& w) { AddShape(w, "s", ColliderShape::Sphere, {0, 0, -10}); }, kAlongZ, false, 0, {}},
      {"a direction that is not unit length",
       [](World& w) { AddShape(w, "s", ColliderShape::Sphere, {0, 0, 0}).radius = 1; },
       Ray{{0, 5, 0}, {0, -2, 0}}, true, 4.0f, {0, 1, 0}},
      {"box", [](World& w) { AddShape(w, "b", ColliderShape::Box, {0, 0, 10}).size = {2, 2, 2}; },
       kAlongZ, true, 9.0f, {0, 0, -1}},
      {"box with its centre offset",
       [](World& w) { AddShape(w, "b", ColliderShape::Box, {0, 0, 10}).center = {0, 0, -3}; },
       kAlongZ, true, 6.5f, {0, 0, -1}},
      {"long box turned a quarter about y lies along z",
       [](World& w) {
         auto& b = AddShape(w, "b", ColliderShape::Box, {0, 0, 10});
         b.size = {4, 1, 1};
         b.transform().set_eulerAngles({0, 90, 0});
       },
       kAlongZ, true, 8.0f, {0, 0, -1}},
      {"box stretched by its scale",
       [](World& w) { AddShape(w, "b", ColliderShape::Box, {0, 0, 10}).transform().set_localScale({1, 1, 3}); },
       kAlongZ, true, 8.5f, {0, 0, -1}},
      {"box under a scaled, turned parent",
       [](World& w) {
         auto& parent = w.CreateObject("parent");
         parent.transform().set_position({0, 0, 10});
         parent.transform().set_eulerAngles({0, 180, 0});
         // The scale doubles the child's offset as well as its box: z = 10 - 1 * 2 = 8, and a half
         // side of 1 puts the near face at 7.
         parent.transform().set_localScale({2, 2, 2});
         auto& child = w.CreateObject("child", &parent);
         child.transform().set_localPosition({0, 0, 1});  // world z = 8 after the half turn
         child.AddComponent<Collider>(ColliderShape::Box);
       },
       kAlongZ, true, 7.0f, {0, 0, -1}},
      {"box side face seen from +x",
       [](World& w) { AddShape(w, "b", ColliderShape::Box, {0, 0, 0}).size = {2, 2, 2}; },
       Ray{{5, 0.5f, 0.5f}, {-1, 0, 0}}, true, 4.0f, {1, 0, 0}},
      {"ray passing beside a box",
       [](World& w) { AddShape(w, "b", ColliderShape::Box, {0, 0, 10}); },
       Ray{{0.6f, 0, 0}, {0, 0, 1}}, false, 0, {}},
      {"capsule side",
       [](World& w) { AddShape(w, "c", ColliderShape::Capsule, {0, 0, 10}); },
       kAlongZ, true, 9.5f, {0, 0, -1}},
      {"capsule round top, from above",
       [](World& w) { AddShape(w, "c", ColliderShape::Capsule, {0, 0, 10}); },
       Ray{{0, 10, 10}, {0, -1, 0}}, true, 9.0f, {0, 1, 0}},
      {"capsule lying along z meets the ray with its end",
       [](World& w) {
         auto& c = AddShape(w, "c", ColliderShape::Capsule, {0, 0, 10});
         c.axis = 2;
         // Height is measured from tip to tip, caps included, so half of 4 gives 10 - 2 = 8.
         c.height = 4;
       },
       kAlongZ, true, 8.0f, {0, 0, -1}},
      {"capsule turned to lie along x by its rotation",
       [](World& w) {
         auto& c = AddShape(w, "c", ColliderShape::Capsule, {0, 0, 0});
         c.height = 6;
         c.transform().set_eulerAngles({0, 0, 90});
       },
       Ray{{10, 0, 0}, {-1, 0, 0}}, true, 7.0f, {1, 0, 0}},
      {"ray over a standing capsule's top",
       [](World& w) { AddShape(w, "c", ColliderShape::Capsule, {0, 0, 10}); },
       Ray{{0, 1.01f, 0}, {0, 0, 1}}, false, 0, {}},
  };
  for (const ShapeCase& c : cases) {
    World w;
    c.build(w);
    RaycastHit hit;
    bool got = w.physics().Raycast(c.ray, hit);
    ASSERT_EQ(got, c.hits) << c.what;
    if (!got) continue;
    // Distance is in world units, whatever the length of the direction given: from y = 5 to the
    // top of the sphere of radius 1 is 4, though that is only 2 lengths of the direction (0, -2,
    // 0).
    EXPECT_NEAR(hit.distance, c.distance, 1e-3) << c.what;
    ExpectNear(hit.normal, c.normal, c.what, 1e-3f);
    ExpectNear(hit.point, c.ray.origin + c.ray.direction.normalized() * c.distance, c.what, 1e-3f);
    ASSERT_NE(hit.gameObject(), nullptr) << c.what;
  }
}

// Three targets down the z axis, registered far ones first so that order cannot decide.
struct Lane {
  World w;
  Collider* far;
  Collider* middle;
  Collider* near;
  // The near surfaces are at z = 29.5, 19.5 and 9.5, on layers 0, 3 and 8. A length of 20
  // therefore reaches middle but not far, and 9.5 just touches near, as the limit itself still
  // counts as a hit.
  Lane() {
    far = &AddShape(w, "far", ColliderShape::Sphere, {0, 0, 30}, 0);
    middle = &AddShape(w, "middle", ColliderShape::Box, {0, 0, 20}, 3);
    near = &AddShape(w, "near", ColliderShape::Capsule, {0, 0, 10}, 8);
  }
};

TEST(Raycast, NearestHitAmongThoseTheMaskAndDistanceAllow) {
  struct Case {
    const char* what;
    float max_distance;
    int mask;
    const char* expect;  // nullptr: no hit
  };
  const Case cases[] = {
      {"everything", Physics::kInfinity, kAllLayers, "near"},
      {"all but layer 8, as auto-aim casts", Physics::kInfinity, ~LayerBit(8), "middle"},
      {"only layer 0", Physics::kInfinity, LayerBit(0), "far"},
      {"empty mask", Physics::kInfinity, 0, nullptr},
      {"too short to reach", 9.0f, kAllLayers, nullptr},
      {"exactly the distance of the near surface", 9.5f, kAllLayers, "near"},
      {"short ray, near one masked out", 20.0f, ~LayerBit(8), "middle"},
      {"short ray, only the far layer", 20.0f, LayerBit(0), nullptr},
      {"negative distance", -1.0f, kAllLayers, nullptr},
  };
  Lane lane;
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = lane.w.physics().Raycast(kAlongZ, hit, c.max_distance, c.mask);
    ASSERT_EQ(got, c.expect != nullptr) << c.what;
    if (got) {
      EXPECT_EQ(hit.gameObject()->name, c.expect) << c.what;
    }
  }
  RaycastHit untouched;
  untouched.distance = -7;
  EXPECT_FALSE(lane.w.physics().Raycast({{0, 0, 0}, {0, 0, 0}}, untouched)) << "no direction, no ray";
  EXPECT_EQ(untouched.distance, -7) << "a miss leaves the result alone";
}

TEST(Raycast, AllHitsComeNearestFirstAndHonourTheMask) {
  Lane lane;
  auto all = lane.w.physics().RaycastAll(kAlongZ);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject()->name, "near");
  EXPECT_EQ(all[1].gameObject()->name, "middle");
  EXPECT_EQ(all[2].gameObject()->name, "far");
  // A length of 25 is short of far at 29.5 and the mask drops layer 3, so near alone remains.
  auto masked = lane.w.physics().RaycastAll(kAlongZ, 25.0f, ~LayerBit(3));
  ASSERT_EQ(masked.size(), 1u);
  EXPECT_EQ(masked[0].gameObject()->name, "near");
}

TEST(Raycast, ARayStartingInsideAShapeSeesOnlyWhatLiesBeyond) {
  World w;
  // The ray starts at the capsule's centre and leaves through its side at z = 1. That exit is not
  // reported as a hit, so target, whose face is at 9.5, is found instead.
  AddShape(w, "shell", ColliderShape::Capsule, {0, 0, 0}).radius = 1;  // like a player's body
  AddShape(w, "target", ColliderShape::Box, {0, 0, 10});
  RaycastHit hit;
  ASSERT_TRUE(w.physics().Raycast(kAlongZ, hit));
  EXPECT_EQ(hit.gameObject()->name, "target");
}

TEST(Raycast, OnlyEnabledCollidersOnActiveObjectsTakePart) {
  Lane lane;
  Physics& ph = lane.w.physics();
  auto nearest = [&] {
    RaycastHit hit;
    return ph.Raycast(kAlongZ, hit) ? hit.gameObject()->name : std::string("none");
  };
  EXPECT_EQ(ph.colliderCount(), 3u);
  lane.near->set_enabled(false);
  EXPECT_EQ(nearest(), "middle") << "disabled collider";
  lane.near->set_enabled(true);
  EXPECT_EQ(nearest(), "near") << "enabled again";
  lane.near->gameObject().SetActive(false);
  EXPECT_EQ(nearest(), "middle") << "inactive object";
  lane.near->gameObject().SetActive(true);
  EXPECT_EQ(nearest(), "near");

  lane.w.Destroy(&lane.near->gameObject());
  EXPECT_EQ(nearest(), "middle") << "destroyed: gone at once, before the end of the frame";
  // Switched off while being destroyed: it gets no OnDisable, yet must still leave the list.
  lane.w.Destroy(&lane.middle->gameObject());
  // Must come before the step, while the destroyed object is still there to be used. After the
  // step near and middle are both off the list, and the count has fallen from 3 to 1.
  lane.middle->set_enabled(false);
  lane.w.Step();
  EXPECT_EQ(ph.colliderCount(), 1u);
  EXPECT_EQ(nearest(), "far");

  // An object built in a batch joins when it wakes.
  lane.w.BeginBuild();
  // Its surface at z = 4.5 would be the nearest if it were already registered, so finding far
  // shows that it is not.
  AddShape(lane.w, "late", ColliderShape::Sphere, {0, 0, 5});
  EXPECT_EQ(nearest(), "far") << "not awake yet";
  lane.w.EndBuild();
  EXPECT_EQ(nearest(), "late");
}

TEST(Raycast, CollidersOfAWorldGoneAreNotLeftBehind) {
  // Run under the sanitizers: tearing a world down with live colliders must not touch freed
  // memory, and a fresh world starts with an empty list.
  {
    Lane lane;
    lane.w.Step();
  }
  World w;
  EXPECT_EQ(w.physics().colliderCount(), 0u);
}

// The world's cast skips colliders whose bounding sphere the ray misses: it must still find
// exactly what each collider's own test finds, for rays that graze a shape's farthest points
// (box corners, capsule tips, an offset centre, scaled and turned under a scaled parent).
TEST(Raycast, TheQuickSphereTestNeverTurnsAwayARayTheShapeTakes) {
  // Values for one collider under a scaled parent. Fields that do not matter to its shape, such as
  // size for a capsule, may be zero or empty.
  struct Shape {
    ColliderShape shape;
    Vector3 center, size, scale, parent_scale, euler;
    float radius, height;
    int axis;
  };
  const Shape shapes[] = {
      {ColliderShape::Box, {0.4f, -0.3f, 0.2f}, {1.5f, 0.6f, 2.5f}, {1, 2, 0.5f}, {1.5f, 1.5f, 1.5f}, {30, 50, 10}, 0, 0, 1},
      {ColliderShape::Capsule, {0, 0.5f, 0}, {}, {0.5f, 2, 0.5f}, {2, 2, 2}, {80, 0, 20}, 0.3f, 2.0f, 1},
      {ColliderShape::Capsule, {0.2f, 0, 0}, {}, {3, 1, 1}, {1, 1, 1}, {0, 35, 0}, 0.5f, 1.0f, 0},
      {ColliderShape::Sphere, {0, 0, -0.7f}, {}, {1, 1, 2.5f}, {0.5f, 0.5f, 0.5f}, {0, 0, 45}, 0.8f, 0, 1},
  };
  for (const Shape& sh : shapes) {
    World w;
    auto& parent = w.CreateObject("parent");
    parent.transform().set_position({1, 2, 3});
    parent.transform().set_localScale(sh.parent_scale);
    auto& o = w.CreateObject("shape");
    o.transform().SetParent(&parent.transform());
    // Set after the parent is attached, so the offset counts in the parent's scaled space: in the
    // first row x is 1 + 0.5 * 1.5 = 1.75.
    o.transform().set_localPosition({0.5f, 0, 0});
    o.transform().set_localScale(sh.scale);
    o.transform().set_eulerAngles(sh.euler);
    auto& c = o.AddComponent<Collider>(sh.shape);
    c.center = sh.center;
    c.size = sh.size;
    c.radius = sh.radius;
    c.height = sh.height;
    c.axis = sh.axis;
    int hits = 0;
    // Rays from a ring of origins at points just inside and outside the shape's reach.
    for (int i = 0; i < 24; ++i)
      for (int j = 0; j < 24; ++j)
        for (float reach : {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}) {
          // a goes round a full turn in steps of 15 degrees and b runs from -1.5 to about 1.51, so
          // the origins lie 9 from the vertical axis through the object, at heights from almost -9
          // to almost 9 relative to it.
          const float a = 0.2618f * i, b = 0.1309f * j - 1.5f;
          const Vector3 origin = o.transform().position() + Vector3{std::cos(a), std::sin(b), std::sin(a)} * 9.0f;
          const Vector3 aim = o.transform().position() +
                              Vector3{std::sin(a * 3 + b), std::cos(b * 5), std::cos(a + b * 2)} * reach;
          const Ray ray{origin, (aim - origin).normalized()};
          RaycastHit own, cast;
          // The world normalises the ray it is given once more: the shape's test gets that ray.
          const bool shape_hits = c.Intersect({ray.origin, ray.direction.normalized()}, Physics::kInfinity, own);
          const bool world_hits = w.physics().Raycast(ray, cast);
          ASSERT_EQ(world_hits, shape_hits) << static_cast<int>(sh.shape) << " ray " << i << "," << j << " reach " << reach;
          if (shape_hits) {
            // Compared without a tolerance, since both tests work on the same twice normalised ray
            // and must arrive at the same number.
            EXPECT_EQ(cast.distance, own.distance);
            ++hits;
          }
        }
    // 24 * 24 * 6 makes 3456 rays for each shape. From 51 to 3405 of them must hit, or the
    // comparison above would have shown little.
    EXPECT_GT(hits, 50) << "the rays should graze the shape, not all miss it";
    EXPECT_LT(hits, 24 * 24 * 6 - 50) << "the rays should graze the shape, not all hit it";
  }
}

}  // namespace
}  // namespace ws
