/*
 * Shows and hides a gift panel in a small world and steps it frame by frame. Showing the panel
 * brings up its crate, and when the controller's time is up the panel's own animator goes off and
 * the crate's goes on. The weapon inside waits for the crate's OnThem.
 */
#include <gtest/gtest.h>

#include "hud/GiftPanelController.h"
#include "hud/ScifiCrate.h"
#include "platform/animation/Animator.h"

namespace ws::test {
namespace {

TEST(GiftPanel, CrateShowsOnEveryShowingAndOpensAfterItsSecondsToRevealTheWeapon) {
  World world;
  auto& panel = world.CreateObject("GiftPanel");
  auto& entrance = panel.AddComponent<Animator>();
  auto& crate = world.CreateObject("Crate", &panel);
  auto& opening = crate.AddComponent<Animator>();
  opening.set_enabled(false);
  auto& weapon = world.CreateObject("Weapon", &crate);
  weapon.SetActive(false);
  auto& box = crate.AddComponent<ScifiCrate>();
  box.objs = {weapon, ObjectRef{}};  // an empty entry is skipped
  crate.SetActive(false);
  panel.SetActive(false);
  // Added while the panel is hidden, so Crate and time are set before the first showing uses them.
  auto& controller = panel.AddComponent<GiftPanelController>();
  controller.Crate = crate;
  controller.time = 0.5f;

  panel.SetActive(true);
  EXPECT_TRUE(crate.activeSelf());
  // 0.5 s is 30 frames of 1/60 s: after 29 nothing has switched, and the single step below is the
  // 30th.
  world.StepFrames(29);
  EXPECT_TRUE(entrance.enabled());
  EXPECT_FALSE(opening.enabled());
  world.Step();
  EXPECT_FALSE(entrance.enabled());
  EXPECT_TRUE(opening.enabled());
  EXPECT_FALSE(weapon.activeSelf());
  box.OnThem();
  EXPECT_TRUE(weapon.activeSelf());

  // Shown again after being closed: the crate comes back even if it was hidden meanwhile.
  panel.SetActive(false);
  crate.SetActive(false);
  panel.SetActive(true);
  EXPECT_TRUE(crate.activeSelf());
}

TEST(GiftPanel, WithoutACrateOrAnimatorsNothingBreaks) {
  World world;
  auto& panel = world.CreateObject("GiftPanel");
  panel.SetActive(false);
  // Crate stays unset and the panel has no Animator, so the showing runs on empty references.
  panel.AddComponent<GiftPanelController>();
  panel.SetActive(true);
  world.Step();
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ws::test
