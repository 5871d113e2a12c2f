/*
 * Checks how a walker's capsule moves through a world: it stops its radius short of what blocks
 * it, slides along what it meets at a slant, and passes what is low, overhead, masked out,
 * disabled or its own. Tests set up the world first and then ask the physics for the end point of
 * a move, with start and end given at the feet. Each table row gets its own world, so no collider
 * carries over.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ExpectVector.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"

namespace ws {
namespace {

// The walker of every case: 0.4 round, 1.8 tall, stepping over what is below 0.3.
const WalkerCapsule kWalker;

// at is the centre and size the full extent. A board 0.02 thick at z = 3 has faces at 2.99 and
// 3.01, which stops a walker of radius 0.4 at 2.59 or 3.41.
Collider& AddBox(World& w, Vector3 at, Vector3 size, float yaw = 0, int layer = 0) {
  auto& o = w.CreateObject("box");
  o.layer = layer;
  o.transform().set_position(at);
  o.transform().set_eulerAngles({0, yaw, 0});
  auto& c = o.AddComponent<Collider>(ColliderShape::Box);
  c.size = size;
  return c;
}

Collider& AddRound(World& w, ColliderShape shape, Vector3 at, float radius) {
  auto& o = w.CreateObject("round");
  o.transform().set_position(at);
  auto& c = o.AddComponent<Collider>(shape);
  c.radius = radius;
  c.height = 1.8f;
  return c;
}

// A wall across +z whose near face is at z = 2.9.
void Wall(World& w) { AddBox(w, {0, 1, 3}, {4, 2, 0.2f}); }

struct MoveCase {
  const char* what;
  std::function<void(World&)> build;
  Vector3 start;
  Vector3 move;
  Vector3 end;
  int mask = kAllLayers;
};

// In the row with the box turned 45 degrees, contact comes when the centre is 0.1 + 0.4 = 0.5 from
// the box's middle plane, at z = 3 - 0.5 * sqrt(2), about 2.293. Of the remaining 2.707 only the
// part along the face is kept, 1.354 in -x and 1.354 in +z, which ends near (-1.354, 3.646).
TEST(MoveCapsule, TableOfMoves) {
  const MoveCase cases[] = {
      {"open ground: the floor under the feet is stepped over",
       [](World& w) { AddBox(w, {0, -0.05f, 0}, {100, 0.1f, 100}); }, {}, {0, 0, 5}, {0, 0, 5}},
      {"stops its radius before a wall", Wall, {}, {0, 0, 5}, {0, 0, 2.5f}},
      {"slides along a wall it meets at a slant", Wall, {}, {1, 0, 5}, {1, 0, 2.5f}},
      {"walks away from a wall it touches", Wall, {0, 0, 2.5f}, {0, 0, -1}, {0, 0, 1.5f}},
      {"a 2 cm board is not jumped in one long move",
       [](World& w) { AddBox(w, {0, 1, 3}, {4, 2, 0.02f}); }, {}, {0, 0, 10}, {0, 0, 2.59f}},
      {"the same board is not jumped from the far side",
       [](World& w) { AddBox(w, {0, 1, 3}, {4, 2, 0.02f}); }, {0, 0, 8}, {0, 0, -10}, {0, 0, 3.41f}},
      {"a box turned 45 degrees turns the walker along its face",
       [](World& w) { AddBox(w, {0, 1, 3}, {4, 2, 0.2f}, 45); }, {}, {0, 0, 5}, {-1.355f, 0, 3.645f}},
      {"low cover taller than the step stops it",
       [](World& w) { AddBox(w, {0, 0.4f, 3}, {4, 0.8f, 1}); }, {}, {0, 0, 5}, {0, 0, 2.1f}},
      {"a kerb below the step is walked over",
       [](World& w) { AddBox(w, {0, 0.1f, 3}, {4, 0.2f, 1}); }, {}, {0, 0, 5}, {0, 0, 5}},
      {"just over the step, the rounded foot rides over it rather than being shoved aside",
       [](World& w) { AddBox(w, {0, 0.165f, 3}, {4, 0.33f, 1}); }, {}, {0, 0, 5}, {0, 0, 5}},
      {"a beam above the head is walked under",
       [](World& w) { AddBox(w, {0, 3, 3}, {4, 1, 1}); }, {}, {0, 0, 5}, {0, 0, 5}},
      {"another walker's capsule: the two radii apart",
       [](World& w) { AddRound(w, ColliderShape::Capsule, {0, 0.9f, 3}, 0.4f); }, {}, {0, 0, 5}, {0, 0, 2.2f}},
      {"a sphere at chest height",
       [](World& w) { AddRound(w, ColliderShape::Sphere, {0, 1, 3}, 0.5f); }, {}, {0, 0, 5}, {0, 0, 2.1f}},
      {"into a corner of two walls",
       [](World& w) {
         // The faces at z = 3.0 and x = 1.0, less the radius of 0.4, leave 2.6 and 0.6; sliding
         // along one wall must not push through the other.
         AddBox(w, {0, 1, 3.1f}, {4, 2, 0.2f});
         AddBox(w, {1.1f, 1, 0}, {0.2f, 2, 8});
       },
       {}, {3, 0, 5}, {0.6f, 0, 2.6f}},
      {"a wall on a layer outside the mask is no obstacle",
       [](World& w) { AddBox(w, {0, 1, 3}, {4, 2, 0.2f}, 0, 3); }, {}, {0, 0, 5}, {0, 0, 5}, ~LayerBit(3)},
      {"the vertical part of a move is dropped", Wall, {}, {0, 4, 1}, {0, 0, 1}},
  };
  for (const MoveCase& c : cases) {
    World w;
    c.build(w);
    ExpectNear(w.physics().MoveCapsule(c.start, c.move, kWalker, c.mask), c.end, c.what, 0.01f);
  }
}

TEST(MoveCapsule, RoundsAWalkerStandingJustOffItsPath) {
  World w;
  AddRound(w, ColliderShape::Capsule, {0.3f, 0.9f, 3}, 0.4f);
  Vector3 end = w.physics().MoveCapsule({}, {0, 0, 6}, kWalker, kAllLayers);
  // The two radii add up to 0.8 and 0.3 - 0.8 = -0.5, so the walker gives way by just what passing
  // needs.
  EXPECT_NEAR(end.x, -0.5f, 0.02f) << "pushed aside until the two just touch";
  EXPECT_GT(end.z, 4.5f) << "and on past it";
}

TEST(MoveCapsule, OwnDisabledAndInactiveCollidersAreNotInTheWay) {
  World w;
  GameObject& self = w.CreateObject("walker");
  GameObject& part = w.CreateObject("part", &self);
  part.transform().set_position({0, 1, 3});
  part.AddComponent<Collider>(ColliderShape::Box).size = {4, 2, 0.2f};
  Collider& other = AddBox(w, {0, 1, 6}, {4, 2, 0.2f});
  Physics& ph = w.physics();
  // At z = 5 the body reaches 5.4, short of the other wall's face at 5.9, so only the child could
  // have stopped it.
  ExpectNear(ph.MoveCapsule({}, {0, 0, 5}, kWalker, kAllLayers, &self), {0, 0, 5}, "its own child");
  ExpectNear(ph.MoveCapsule({}, {0, 0, 5}, kWalker, kAllLayers), {0, 0, 2.5f}, "someone else's", 0.01f);
  other.set_enabled(false);
  ExpectNear(ph.MoveCapsule({0, 0, 4}, {0, 0, 5}, kWalker, kAllLayers, &self), {0, 0, 9}, "disabled");
  // Enabled again so that the next move depends on the inactive object alone.
  other.set_enabled(true);
  other.gameObject().SetActive(false);
  ExpectNear(ph.MoveCapsule({0, 0, 4}, {0, 0, 5}, kWalker, kAllLayers, &self), {0, 0, 9}, "inactive");
}

TEST(MoveCapsule, TheWalkAreaHoldsTheWholeBodyIn) {
  World w;
  // The x limits come first, then the z limits. The radius is kept inside too, so the centre stops
  // at 9.6 and 19.6, while motion along an edge goes on, as z = 1 in the second row shows.
  w.physics().walkArea = WalkArea{-10, 10, -20, 20};
  struct {
    Vector3 start, move, end;
  } rows[] = {{{0, 0, 18}, {0, 0, 5}, {0, 0, 19.6f}},
              {{9, 0, 0}, {3, 0, 1}, {9.6f, 0, 1}},
              {{0, 0, -18}, {-1, 0, -5}, {-1, 0, -19.6f}},
              {{-9, 0, 0}, {-3, 0, 0}, {-9.6f, 0, 0}}};
  for (const auto& r : rows)
    ExpectNear(w.physics().MoveCapsule(r.start, r.move, kWalker, kAllLayers), r.end, "edge", 1e-3f);
}

}  // namespace
}  // namespace ws
