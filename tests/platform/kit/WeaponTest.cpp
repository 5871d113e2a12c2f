/*
 * Fires a gun held by a camera at soldiers placed along its line of sight and checks who is hurt,
 * by how much and how often. GunRange sets up the camera and gun, and Soldier() adds targets,
 * which each test adjusts before the first Step. Shots are made by calling Fire() directly, with
 * Step moving game time on between them.
 */
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "platform/kit/EnemyDamage.h"
#include "platform/kit/Weapon.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Collider.h"

namespace ws::test {
namespace {

// A camera at the origin looking along +z, holding one gun.
struct GunRange {
  World world;
  Weapon* gun = nullptr;

  GunRange() {
    auto& cam = world.CreateObject("Camera");
    cam.set_tag("MainCamera");
    cam.AddComponent<Camera>();
    gun = &world.CreateObject("Gun", &cam).AddComponent<Weapon>();
    gun->owned = true;
    gun->damage = 30;
    gun->fireRate = 4;
    gun->range = 50;
  }
  // A soldier whose hit box is a child of the body, as in the enemy template.
  EnemyDamage& Soldier(Vector3 at) {
    auto& root = world.CreateObject("Soldier");
    root.transform().set_position(at);
    auto& body = root.AddComponent<EnemyDamage>();
    auto& box = world.CreateObject("HitBox", &root);
    box.AddComponent<Collider>(ColliderShape::Capsule);
    return body;
  }
};

TEST(Weapon, ShotHitsWhatIsUnderTheCrosshair) {
  struct Case {
    const char* name;
    Vector3 at;
    bool owned;
    // Soldiers start with 100 and the gun does 30, so one plain hit leaves 70.
    float hit_points;
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, 20}, true, 70},
      {"off to the side", {3, 0, 20}, true, 100},
      {"beyond the gun's range", {0, 0, 60}, true, 100},
      {"a gun not owned does not fire", {0, 0, 20}, false, 100},
  };
  for (const Case& c : cases) {
    GunRange r;
    r.gun->owned = c.owned;
    auto& soldier = r.Soldier(c.at);
    r.world.Step();
    // Fire() tells whether a shot went off, not whether it hit: the two misses still return true.
    EXPECT_EQ(r.gun->Fire(), c.owned) << c.name;
    EXPECT_EQ(soldier.hitPoints, c.hit_points) << c.name;
  }
}

TEST(Weapon, AShotAboveTheSoldiersHeadHeightIsAHeadShot) {
  GunRange r;
  auto& soldier = r.Soldier({0, -1.6f, 20});  // the crosshair is 1.6 m above his feet
  // The capsule set here runs from the feet at y -1.6 up to 0.2, so the level shot at y 0 meets it
  // 1.6 up a height of 1.8.
  auto* box = soldier.gameObject().child(0)->GetComponent<Collider>();
  box->center = {0, 0.9f, 0};
  box->height = 1.8f;
  box->radius = 0.4f;
  r.world.Step();
  ASSERT_TRUE(r.gun->Fire());
  EXPECT_EQ(soldier.hitPoints, 100 - 30 * soldier.headShotMultiplier);
}

TEST(Weapon, FireRateLimitsShotsInGameTime) {
  GunRange r;
  auto& soldier = r.Soldier({0, 0, 10});
  soldier.hitPoints = 1000;
  r.world.Step();
  // Four shots a second is one every 15 frames: 0, 15, 30 and 45 fire, and the fifth falls due
  // just as time is frozen below.
  for (int f = 0; f < 60; ++f) {  // the fire button held for one second
    r.gun->Fire();
    r.world.Step();
  }
  EXPECT_EQ(r.gun->shotsFired, 4);
  EXPECT_EQ(soldier.hitPoints, 1000 - 4 * 30);

  r.world.SetTimeScale(0);
  for (int f = 0; f < 60; ++f) {
    r.gun->Fire();
    r.world.Step();
  }
  EXPECT_EQ(r.gun->shotsFired, 5);  // frozen time: one shot, then never ready again
}

TEST(Weapon, TheNearestBodyTakesTheShotUntilItFalls) {
  GunRange r;
  // At 100 shots a second the wait is 0.01 s, less than a frame, so one Step between shots is
  // enough.
  r.gun->fireRate = 100;
  auto& front = r.Soldier({0, 0, 10});
  auto& back = r.Soldier({0, 0, 20});
  front.hitPoints = 50;
  r.world.Step();
  r.gun->Fire();
  r.world.Step();
  // 50 - 30 - 30 is below zero: this shot kills the front soldier and does not carry on to the one
  // behind.
  r.gun->Fire();
  EXPECT_TRUE(front.dead);
  EXPECT_EQ(back.hitPoints, 100);
  r.world.Step();
  r.gun->Fire();
  EXPECT_EQ(back.hitPoints, 70);
}

}  // namespace
}  // namespace ws::test
