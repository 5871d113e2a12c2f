/*
 * Sends change_health to a bar by name and checks the scale and position its foreground takes,
 * with health held between 0 and 100.
 */
#include <gtest/gtest.h>

#include "hud/health_bar_controller.h"
#include "platform/ExpectVector.h"

namespace ws::test {
namespace {

TEST(health_bar_controller, ForegroundShrinksTowardsItsLeftEnd) {
  struct Case {
    int health;
    float f;
  };
  World world;
  world.BeginBuild();
  auto& bar = world.CreateObject("HealthBar");
  auto& image = bar.AddComponent<Image>();
  auto& ctl = bar.AddComponent<health_bar_controller>();
  auto& fg = world.CreateObject("Foreground", &bar);
  ctl.fg_object = fg;
  world.EndBuild();
  EXPECT_EQ(ctl.fg_image_bar.get(), &image);
  for (const Case& c : {Case{100, 1}, Case{70, 0.7f}, Case{0, 0}, Case{-30, 0}, Case{250, 1}}) {
    bar.SendMessage("change_health", c.health);
    ExpectNear(fg.transform().localScale(), {c.f, 1, 1}, "scale");
    // At 70 health the scale is 0.7 and the shift -1.5 * 0.3 = -0.45, which keeps the left end of
    // a bar 3 units wide in place.
    ExpectNear(fg.transform().localPosition(), {-1.5f * (1 - c.f), 0, 0}, "position");
  }
}

}  // namespace
}  // namespace ws::test
