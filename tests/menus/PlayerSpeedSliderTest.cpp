/*
 * Checks that a saved setting between 0 and 1 reaches both the slider and the player's walking
 * speed, which is the setting times 19, and that moving the slider updates the save and the speed.
 */
#include <gtest/gtest.h>

#include "menus/PlayerSpeedSlider.h"
#include "platform/Binding.h"
#include "platform/SettingsStore.h"
#include "platform/World.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

struct SpeedRig {
  World w;
  Slider* slider = nullptr;
  FPSWalker* walker = nullptr;
  explicit SpeedRig(float saved) {
    if (saved >= 0) w.prefs().SetFloat(keys::kPlayerSen, saved);
    walker = &w.CreateObject("Player").AddComponent<FPSWalker>();
    GameObject& o = w.CreateObject("Speed");
    // Kept inactive until the walker and the slider's listener are wired, so that activation finds
    // both in place.
    o.SetActive(false);
    slider = &o.AddComponent<Slider>();
    auto& s = o.AddComponent<PlayerSpeedSlider>();
    s.PlayerWalker = *walker;
    slider->onValueChanged.persistent.push_back(Binding::Dynamic(s, "OnSliderChange"));
    o.SetActive(true);
  }
};

TEST(PlayerSpeedSlider, TheSavedSettingSetsTheSliderAndTheWalkingSpeed) {
  struct Case {
    float saved;  // -1: never saved
    float slider;
    float speed;
  } cases[] = {{1.0f, 1.0f, 19.0f}, {0.0f, 0.0f, 0.0f}, {-1, 0.5f, 9.5f}, {0.25f, 0.25f, 4.75f}};
  // A saved 0.25 gives 0.25 * 19 = 4.75. With no saved key the slider takes 0.5, and that default
  // must be stored too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    SpeedRig r(c.saved);
    EXPECT_FLOAT_EQ(r.slider->value(), c.slider);
    EXPECT_FLOAT_EQ(r.walker->walkSpeed, c.speed);
    EXPECT_TRUE(r.w.prefs().HasKey(keys::kPlayerSen));
  }
}

TEST(PlayerSpeedSlider, AMoveIsSavedAndWalksThePlayerAtOnce) {
  SpeedRig r(0.5f);
  r.slider->set_value(0.8f);
  EXPECT_FLOAT_EQ(r.w.prefs().GetFloat(keys::kPlayerSen), 0.8f);
  EXPECT_FLOAT_EQ(r.walker->walkSpeed, 0.8f * 19);
}

}  // namespace
}  // namespace ws::test
