/*
 * Checks the rotation conventions and how a transform derives its world values from its parents.
 * The expected numbers are worked out by hand from small setups, mostly a quarter turn and a scale
 * of 2, and compared with a tolerance through ExpectNear. Local values are scaled, then turned,
 * then moved by the parent, and keeping a world place on reparenting runs that backwards. The last
 * test changes one ancestor after another and reads the leaf each time.
 */
#include <gtest/gtest.h>

#include "platform/ExpectVector.h"
#include "platform/World.h"

namespace ws {
namespace {

TEST(Transform, EulerAnglesRoundTripInTheEngineOrder) {
  const Vector3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 10}, {350, 200, 5}, {0, 270, 0}, {89, 10, 0}};
  for (Vector3 e : cases) {
    Vector3 back = Quaternion::Euler(e).eulerAngles();
    // Different angle triples can describe the same rotation, so the rotations are compared and
    // not the angles.
    Quaternion q1 = Quaternion::Euler(e), q2 = Quaternion::Euler(back);
    EXPECT_LT(Quaternion::Angle(q1, q2), 0.05f) << e.x << "," << e.y << "," << e.z;
  }
  // Positive yaw turns forward (+Z) towards +X; positive pitch looks down.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), {1, 0, 0}, "yaw");
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), {0, -1, 0}, "pitch");
}

TEST(Transform, ParentingKeepsOrReplacesTheWorldPlace) {
  World world;
  auto& parent = world.CreateObject("parent");
  parent.transform().set_position({10, 0, 0});
  parent.transform().set_eulerAngles({0, 90, 0});
  parent.transform().set_localScale({2, 2, 2});
  auto& child = world.CreateObject("child");
  child.transform().set_position({10, 0, 2});

  child.transform().SetParent(&parent.transform(), true);
  ExpectNear(child.transform().position(), {10, 0, 2}, "world place kept");
  // The child is (0, 0, 2) away from the parent. Undoing the quarter turn gives (-2, 0, 0), and
  // dividing by the scale of 2 gives (-1, 0, 0).
  ExpectNear(child.transform().localPosition(), {-1, 0, 0}, "local under a turned, scaled parent");

  auto& other = world.CreateObject("other");
  other.transform().set_localPosition({0, 0, 1});
  other.transform().SetParent(&parent.transform(), false);
  // The local (0, 0, 1) is doubled to 2, turned onto +X and added to the parent's 10, which makes
  // 12.
  ExpectNear(other.transform().position(), {12, 0, 0}, "local kept");
  EXPECT_EQ(parent.childCount(), 2u);

  child.transform().SetParent(nullptr, true);
  ExpectNear(child.transform().position(), {10, 0, 2}, "back to the root");
  EXPECT_EQ(parent.childCount(), 1u);
}

TEST(Transform, TranslateRotateAndLookAt) {
  World world;
  auto& o = world.CreateObject("o");
  o.transform().Rotate({0, 90, 0});
  o.transform().Translate({0, 0, 1});  // self space: along the turned forward
  ExpectNear(o.transform().position(), {1, 0, 0}, "self");
  o.transform().Translate({0, 0, 1}, Space::World);
  ExpectNear(o.transform().position(), {1, 0, 1}, "world");
  // The argument is a point, not a direction: seen from (1, 0, 1) it lies straight along +Z.
  o.transform().LookAt({1, 0, 5});
  ExpectNear(o.transform().forward(), {0, 0, 1}, "look at");
  o.transform().LookAt({-3, 0, 1});
  ExpectNear(o.transform().forward(), {-1, 0, 0}, "look at left");
}

}  // namespace
}  // namespace ws

namespace ws {
namespace {

// World values are cached: every change above an object, however far up and however made,
// must reach what the object reports next.
TEST(Transform, WorldValuesFollowEveryChangeAbove) {
  World world;
  auto& root = world.CreateObject("root");
  auto& mid = world.CreateObject("mid", &root);
  auto& leaf = world.CreateObject("leaf", &mid);
  mid.transform().set_localPosition({0, 0, 1});
  leaf.transform().set_localPosition({0, 0, 1});
  // Each read also gives the cache a chance to fill, so a later change that failed to reach the
  // leaf would show up as the old value.
  ExpectNear(leaf.transform().position(), {0, 0, 2}, "start");
  root.transform().set_position({5, 0, 0});
  ExpectNear(leaf.transform().position(), {5, 0, 2}, "root moved");
  root.transform().set_localRotation(Quaternion::Euler(0, 90, 0));
  ExpectNear(leaf.transform().position(), {7, 0, 0}, "root turned");
  ExpectNear(leaf.transform().forward(), {1, 0, 0}, "leaf turned with it");
  root.transform().set_localScale({2, 2, 2});
  ExpectNear(leaf.transform().position(), {9, 0, 0}, "root scaled");
  ExpectNear(leaf.transform().lossyScale(), {2, 2, 2}, "scale reaches the leaf");
  // One unit in world space becomes (-0.5, 0, 0) in the turned and doubled space of root, so the
  // local position of mid is now (-0.5, 0, 1).
  mid.transform().Translate({0, 0, 1}, Space::World);
  ExpectNear(leaf.transform().position(), {9, 0, 1}, "mid moved");
  auto& other = world.CreateObject("other");
  other.transform().set_position({0, 10, 0});
  ExpectNear(mid.transform().position(), {7, 0, 1}, "read before the move");
  mid.transform().SetParent(&other.transform(), false);
  // Below an unturned, unscaled parent at height 10, mid lands on (-0.5, 10, 1), and the leaf adds
  // its own 1 along Z.
  ExpectNear(leaf.transform().position(), {-0.5f, 10, 2}, "new parent, local kept");
  other.transform().set_position({0, 20, 0});
  ExpectNear(leaf.transform().position(), {-0.5f, 20, 2}, "new parent moved");
}

}  // namespace
}  // namespace ws
