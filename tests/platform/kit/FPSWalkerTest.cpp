#include <gtest/gtest.h>

#include "platform/ExpectVector.h"
#include "platform/SettingsStore.h"
#include "platform/kit/FPSWalker.h"
#include "platform/input/Input.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Collider.h"

namespace ws::test {
namespace {

constexpr const char* kKey = "PlayerSen";

TEST(FPSWalker, SpeedIsTheSavedSettingTimesNineteen) {
  struct Case {
    const char* name;
    std::optional<float> saved;
    float speed;
  };
  const Case cases[] = {{"full", 1.0f, 19}, {"none", 0.0f, 0}, {"never saved: half", std::nullopt, 9.5f}};
  for (const Case& c : cases) {
    World world;
    if (c.saved) world.prefs().SetFloat(kKey, *c.saved);
    auto& w = world.CreateObject("Player").AddComponent<FPSWalker>();
    w.speedKey = kKey;
    world.Step();
    EXPECT_FLOAT_EQ(w.walkSpeed, c.speed) << c.name;
    EXPECT_EQ(world.prefs().HasKey(kKey), c.saved.has_value()) << c.name;  // the slider owns it
  }
}

TEST(FPSWalker, WalksWhereThePlayerFacesOnTheGroundOnlyInGameTime) {
  World world;
  auto& body = world.CreateObject("Player");
  body.transform().set_eulerAngles({20, 90, 0});  // looking a little down, facing +x
  auto& w = body.AddComponent<FPSWalker>();
  w.walkSpeed = 6;
  world.Step();
  w.move = {0, 1};
  world.StepFrames(60);
  Vector3 p = body.transform().position();
  EXPECT_NEAR(p.x, 6, 1e-3);
  EXPECT_NEAR(p.y, 0, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-3);

  w.move = {-1, 0};  // strafe left: towards +z when facing +x
  world.StepFrames(30);
  EXPECT_NEAR(body.transform().position().z, 3, 1e-3);

  world.SetTimeScale(0);
  world.StepFrames(30);
  EXPECT_NEAR(body.transform().position().z, 3, 1e-3);
}

TEST(FPSWalker, StandsStillWhileAnotherControlHoldsAFinger) {
  World world;
  auto& body = world.CreateObject("Player");
  auto& w = body.AddComponent<FPSWalker>();
  w.walkSpeed = 6;
  world.Step();
  w.move = {0, 1};
  body.SendMessage("do_not_move", 2);
  world.StepFrames(30);
  EXPECT_EQ(body.transform().position().z, 0);
  body.SendMessage("now_move");
  world.StepFrames(30);
  EXPECT_NEAR(body.transform().position().z, 3, 1e-3);
}

// The keys' axes walk like the stick; the mouse's turn the body and tilt its camera.
TEST(FPSWalker, AxesWalkAndMouseAxesLookWithTheCameraTiltHeld) {
  World world;
  auto& body = world.CreateObject("Player");
  auto& w = body.AddComponent<FPSWalker>();
  w.walkSpeed = 6;
  auto& cam = world.CreateObject("Main Camera", &body);
  cam.set_tag("MainCamera");
  cam.AddComponent<Camera>();
  world.Step();
  world.input().SetAxis("Vertical", 1);
  world.input().SetAxis("Horizontal", -1);
  world.StepFrames(30);
  EXPECT_NEAR(body.transform().position().z, 3, 1e-3);
  EXPECT_NEAR(body.transform().position().x, -3, 1e-3);
  world.input().SetAxis("Vertical", 0);
  world.input().SetAxis("Horizontal", 0);

  world.input().SetAxis("Mouse X", 100);  // 15 degrees to the right
  world.input().SetAxis("Mouse Y", 100);  // 15 degrees up: a negative pitch
  world.Step();
  EXPECT_NEAR(body.transform().eulerAngles().y, 15, 1e-3);
  float pitch = cam.transform().localEulerAngles().x;
  EXPECT_NEAR(pitch > 180 ? pitch - 360 : pitch, -15, 1e-3);
  world.input().SetAxis("Mouse X", 0);
  world.input().SetAxis("Mouse Y", 10000);  // far past straight up: held at the limit
  world.Step();
  pitch = cam.transform().localEulerAngles().x;
  EXPECT_NEAR(pitch > 180 ? pitch - 360 : pitch, -w.maxPitch, 1e-2);
  // Paused, the mouse turns nothing.
  world.SetTimeScale(0);
  world.input().SetAxis("Mouse X", 100);
  world.Step();
  EXPECT_NEAR(body.transform().eulerAngles().y, 15, 1e-3);
}

// Walking into a soldier and on along a wall: the body stops at the soldier's capsule, then
// slides along the wall; its own collider is not in its way.
TEST(FPSWalker, StopsAtWhatStandsInItsWayAndSlidesAlongWalls) {
  World world;
  auto& body = world.CreateObject("Player");
  body.AddComponent<Collider>(ColliderShape::Capsule).center = {0, 0.9f, 0};
  auto& w = body.AddComponent<FPSWalker>();
  w.walkSpeed = 6;
  auto& soldier = world.CreateObject("Soldier");
  soldier.transform().set_position({0, 0.9f, 3});
  soldier.AddComponent<Collider>(ColliderShape::Capsule).radius = 0.4f;
  world.Step();
  w.move = {0, 1};
  world.StepFrames(60);
  ExpectNear(body.transform().position(), {0, 0, 2.2f}, "at the soldier", 0.01f);

  soldier.SetActive(false);
  auto& wall = world.CreateObject("Wall");
  wall.transform().set_position({0, 1, 4});
  wall.AddComponent<Collider>(ColliderShape::Box).size = {20, 2, 0.2f};
  w.move = {1, 1};  // half into the wall, half along it
  world.StepFrames(60);
  ExpectNear(body.transform().position(), {6, 0, 3.5f}, "along the wall", 0.01f);
}

}  // namespace
}  // namespace ws::test
