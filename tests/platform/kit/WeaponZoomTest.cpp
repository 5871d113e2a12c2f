/*
 * Sends slider values to a zoom on the guns and checks the main camera's field of view, then
 * checks that a missing camera leaves the zoom at 0.
 */
#include <gtest/gtest.h>

#include "platform/kit/WeaponZoom.h"
#include "platform/physics/Camera.h"

namespace ws::test {
namespace {

TEST(WeaponZoom, SliderValueNarrowsTheMainCameraFromItsOwnViewToTheZoomedOne) {
  struct Case {
    float value;
    float fov;
  };
  World world;
  auto& cam = world.CreateObject("Main Camera");
  cam.set_tag("MainCamera");
  auto& view = cam.AddComponent<Camera>();
  view.fieldOfView = 60;
  auto& guns = world.CreateObject("Weapons", &cam);
  auto& zoom = guns.AddComponent<WeaponZoom>();
  zoom.zoomedFieldOfView = 20;
  world.Step();
  // The view is 60 - (60 - 20) * value / 100, with value held to 0..100: 25 gives 50, and 130
  // gives 20. Each result starts from the original 60, not the last one.
  for (const Case& c : {Case{50, 40}, Case{0, 60}, Case{100, 20}, Case{25, 50}, Case{-25, 60}, Case{130, 20}}) {
    guns.SendMessage("fov_radial_slider_value", c.value);
    EXPECT_FLOAT_EQ(view.fieldOfView, c.fov) << c.value;
  }
}

TEST(WeaponZoom, WithoutACameraNothingHappens) {
  World world;
  auto& guns = world.CreateObject("Weapons");
  auto& zoom = guns.AddComponent<WeaponZoom>();
  world.Step();
  zoom.fov_radial_slider_value(50);
  EXPECT_EQ(zoom.zoom, 0);
}

}  // namespace
}  // namespace ws::test
