/*
 * Checks the bullet spawner: while Space is held, each frame creates one object from the first
 * template at a random x. The draws are queued, so positions can be compared exactly.
 */
#include <gtest/gtest.h>

#include "hud/bulletspawn.h"
#include "platform/Random.h"
#include "platform/input/Input.h"

namespace ws::test {
namespace {

TEST(bulletspawn, HoldingSpaceDropsOneBulletAFrameAlongTheSpawnersHeight) {
  World world;
  world.BeginBuild();
  auto& o = world.CreateObject("BulletRain");
  o.transform().set_position({50, 700, 9});
  auto& rain = o.AddComponent<bulletspawn>();
  rain.bullets = {Template{"Bullet", [](GameObject& b) { b.set_tag("bullet"); }},
                  Template{"Other", [](GameObject& b) { b.set_tag("other"); }}};
  world.EndBuild();
  world.Step();
  EXPECT_TRUE(world.FindGameObjectsWithTag("bullet").empty());

  // The two ends of the range of x: -1100 is the lowest draw and 1099 the highest.
  world.random().QueueInts({-1100, 1099});
  world.input().PressKey(KeyCode::Space);
  world.StepFrames(2);
  world.input().ReleaseKey(KeyCode::Space);
  // Two more frames with the key up must add nothing, which keeps the count at two.
  world.StepFrames(2);
  auto drops = world.FindGameObjectsWithTag("bullet");
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_TRUE(world.FindGameObjectsWithTag("other").empty());
  // Only the height comes from the spawner at (50, 700, 9). Its x gives way to the draw, and z is
  // 0.
  EXPECT_EQ(drops[0]->transform().position(), (Vector3{-1100, 700, 0}));
  EXPECT_EQ(drops[1]->transform().position(), (Vector3{1099, 700, 0}));
}

TEST(bulletspawn, WithoutATemplateNothingIsDropped) {
  World world;
  world.CreateObject("BulletRain").AddComponent<bulletspawn>();
  world.input().PressKey(KeyCode::Space);
  world.StepFrames(2);
  // The one object left is the spawner itself.
  EXPECT_EQ(world.ObjectCount(), 1u);
}

}  // namespace
}  // namespace ws::test
