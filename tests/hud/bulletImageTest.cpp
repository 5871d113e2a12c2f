/*
 * Checks that an image falling below a height of -1000 returns to the height it had at the start
 * and that its object is switched off and on again on the way.
 */
#include <gtest/gtest.h>

#include "hud/bulletImage.h"

namespace ws::test {
namespace {

// Counts the times its object comes on.
class Woken : public Behaviour {
 public:
  int enabled = 0;
  void OnEnable() override { ++enabled; }
};

TEST(bulletImage, BelowTheScreenItStartsOverFromItsFirstHeight) {
  World world;
  world.BeginBuild();
  auto& o = world.CreateObject("Bullet");
  o.transform().set_position({30, 400, 2});
  auto& bullet = o.AddComponent<bulletImage>();
  auto& woken = o.AddComponent<Woken>();
  world.EndBuild();
  world.Step();
  EXPECT_EQ(bullet.y, 400);

  o.transform().set_position({30, -1000, 2});  // at the edge: not yet
  world.Step();
  // The limit is strict: exactly -1000 stays, and half a unit lower restarts.
  EXPECT_EQ(o.transform().position().y, -1000);
  o.transform().set_position({30, -1000.5f, 2});
  world.Step();
  EXPECT_EQ(o.transform().position(), (Vector3{30, 400, 2}));
  // Once when the object first came on and once for the restart, so components relying on OnEnable
  // start over too.
  EXPECT_EQ(woken.enabled, 2);
  EXPECT_TRUE(o.activeSelf());
}

}  // namespace
}  // namespace ws::test
