/*
 * Checks how a camera turns pixels into rays and points and back, how the main camera is chosen,
 * and how a centre ray works with a physics cast. The tests put cameras in a fresh world and
 * compare the results with values worked out by hand. They count on a screen of 1280 by 720, so
 * pixel (640, 360) is the centre, and on rays that begin 0.3 in front of the camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ExpectVector.h"
#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Collider.h"

namespace ws {
namespace {

struct CameraRig {
  World w;
  Camera* cam;
  explicit CameraRig(Vector3 pos = {}, Vector3 euler = {}) {
    auto& o = w.CreateObject("Main Camera");
    o.set_tag("MainCamera");
    o.transform().set_position(pos);
    o.transform().set_eulerAngles(euler);
    cam = &o.AddComponent<Camera>();
  }
};

TEST(Camera, ScreenCentreRayStartsOnTheNearPlaneAndGoesAlongForward) {
  const Vector3 poses[] = {{0, 0, 0}, {0, 90, 0}, {20, -35, 0}, {-60, 170, 15}};
  for (Vector3 e : poses) {
    CameraRig rig({3, 1, -2}, e);
    Ray r = rig.cam->ScreenPointToRay({640, 360, 0});
    Vector3 f = rig.cam->transform().forward();
    ExpectNear(r.direction, f, "direction");
    ExpectNear(r.origin, Vector3{3, 1, -2} + f * 0.3f, "origin");
  }
}

TEST(Camera, ScreenCornersFollowTheVerticalFieldOfViewAndAspect) {
  // Bottom-left is (0, 0). With a 60 degree vertical view on a 16:9 screen the edges are
  // tan(30) up and tan(30) * 16 / 9 across, one unit in front.
  const float ty = std::tan(30.0f * kDeg2Rad), tx = ty * 1280.0f / 720.0f;
  // The last row, a quarter of the way across and up, lies half way from the centre to the corner,
  // hence half of tx and ty: about (-0.513, -0.289, 1) before normalising.
  struct Case {
    Vector3 screen;
    Vector3 view;  // camera space, before normalising
  } cases[] = {
      {{0, 0, 0}, {-tx, -ty, 1}},
      {{1280, 720, 0}, {tx, ty, 1}},
      {{1280, 0, 0}, {tx, -ty, 1}},
      {{640, 720, 0}, {0, ty, 1}},
      {{320, 180, 0}, {-tx / 2, -ty / 2, 1}},
  };
  CameraRig rig;
  for (auto& c : cases) {
    Ray r = rig.cam->ScreenPointToRay(c.screen);
    ExpectNear(r.direction, c.view.normalized(), "direction");
  }
  rig.w.app().screenWidth = 720;  // portrait: the vertical view stays 60 degrees
  rig.w.app().screenHeight = 1280;
  // Only the sideways extent shrinks, to 0.577 * 720 / 1280 or about 0.325. The camera is the one
  // used above, so a screen size remembered from the earlier calls would fail here.
  ExpectNear(rig.cam->ScreenPointToRay({720, 1280, 0}).direction,
             Vector3{ty * 720.0f / 1280.0f, ty, 1}.normalized(), "portrait corner");
}

TEST(Camera, WorldAndScreenPointsConvertBothWays) {
  CameraRig rig({1, 2, 3}, {10, 40, 0});
  const Vector3 screens[] = {{640, 360, 5}, {0, 0, 1}, {1000, 100, 42}};
  for (Vector3 s : screens) {
    Vector3 world = rig.cam->ScreenToWorldPoint(s);
    ExpectNear(rig.cam->WorldToScreenPoint(world), s, "round trip", 2e-3f);
    // The point lies on the ray through the same pixel.
    Ray r = rig.cam->ScreenPointToRay(s);
    Vector3 off = world - r.origin;
    ExpectNear(off.normalized(), r.direction, "on the ray", 1e-3f);
  }
  EXPECT_LT(rig.cam->WorldToScreenPoint(Vector3{1, 2, 3} - rig.cam->transform().forward()).z, 0)
      << "behind the camera";
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  World w;
  EXPECT_EQ(Camera::main(w), nullptr);
  auto& untagged = w.CreateObject("untagged");
  untagged.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(w), nullptr);
  auto& off = w.CreateObject("off");
  off.set_tag("MainCamera");
  off.AddComponent<Camera>().set_enabled(false);
  auto& on = w.CreateObject("on");
  on.set_tag("MainCamera");
  Camera& cam = on.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(w), &cam);
  // The other camera with the tag is disabled, so nothing qualifies now.
  on.SetActive(false);
  EXPECT_EQ(Camera::main(w), nullptr);
}

TEST(Camera, CentreRayFindsWhatTheCrosshairCovers) {
  CameraRig rig({0, 1.6f, 0}, {0, 90, 0});  // looking down +x
  auto& enemy = rig.w.CreateObject("enemy");
  enemy.transform().set_position({12, 1, 0});
  enemy.AddComponent<Collider>(ColliderShape::Capsule);
  auto& own = rig.w.CreateObject("own gun");
  own.layer = 8;
  own.transform().set_position({0.5f, 1.6f, 0});
  // The gun's near face is at x = 0.4, just past the ray's start at 0.3, so the ray does not begin
  // inside it.
  own.AddComponent<Collider>(ColliderShape::Box).size = {0.2f, 0.2f, 0.2f};

  Ray r = rig.cam->ScreenPointToRay({640, 360, 0});
  RaycastHit hit;
  ASSERT_TRUE(rig.w.physics().Raycast(r, hit, 100, ~LayerBit(8)));
  EXPECT_EQ(hit.gameObject()->name, "enemy");
  ASSERT_TRUE(rig.w.physics().Raycast(r, hit, 100));
  EXPECT_EQ(hit.gameObject()->name, "own gun");
  // 340 pixels above the centre is 340 / 360 * 0.577, about 0.545 up per unit forward, so 12 units
  // away the ray has climbed more than 6.
  EXPECT_FALSE(rig.w.physics().Raycast(rig.cam->ScreenPointToRay({640, 700, 0}), hit, 100, ~LayerBit(8)))
      << "aiming high over the enemy";
}

}  // namespace
}  // namespace ws
