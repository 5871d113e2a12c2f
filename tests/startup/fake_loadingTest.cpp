/*
 * Checks the loading bar, which fills by game time and then lets the prepared menu scene take
 * over. Most of it runs through FirstRig, whose first scene shows the bar.
 */
#include "startup/fake_loading.h"

#include <gtest/gtest.h>

#include "startup/StartupFixture.h"

namespace ws::test {
namespace {

TEST(fake_loading, FillsOverItsTimeThenReleasesTheMenu) {
  World w;
  // With an answer already stored no dialog opens, so the first step brings up the bar.
  w.prefs().SetInt("PlayerConsent", 1);
  FirstRig rig(w, {.bar_seconds = 1.0f, .configure = nullptr});
  w.Step();  // the first scene starts and shows the bar
  EXPECT_FLOAT_EQ(rig.bar->originalTime, 1.0f);

  w.StepFrames(30);
  EXPECT_NEAR(rig.fill->fillAmount, 0.5f, 0.02f);
  EXPECT_NEAR(rig.bar->timeToLoad, 0.5f, 0.02f);
  EXPECT_TRUE(rig.bar->canRun);
  EXPECT_FALSE(rig.first->asyncOperation->allowSceneActivation);

  // That makes 59 frames, just under the one second at 60 frames a second; three more go past it.
  w.StepFrames(29);
  EXPECT_FALSE(rig.in_menu());
  w.StepFrames(3);
  EXPECT_TRUE(rig.in_menu());
}

TEST(fake_loading, StandsStillWhileGameTimeIsFrozen) {
  World w;
  w.prefs().SetInt("PlayerConsent", 1);
  FirstRig rig(w, {.bar_seconds = 1.0f, .configure = nullptr});
  w.Step();
  w.SetTimeScale(0);
  // This is three times the bar's length, so a bar driven by anything but scaled time would have
  // finished.
  w.StepSeconds(3);
  EXPECT_FLOAT_EQ(rig.fill->fillAmount, 0.0f);
  EXPECT_FALSE(rig.in_menu());
}

TEST(fake_loading, WithoutTheFirstSceneItJustStops) {
  World w;
  w.BeginBuild();
  auto& panel = w.CreateObject("Panel");
  auto& fill = w.CreateObject("Bar", &panel).AddComponent<Image>();
  auto& bar = panel.AddComponent<fake_loading>();
  bar.timeToLoad = 0.5f;
  // preloadingscene_script stays unset, so the bar has nobody to tell when it ends.
  bar.buttonToLoad = fill;
  w.EndBuild();
  w.StepSeconds(1);
  EXPECT_FALSE(bar.canRun);
  EXPECT_FLOAT_EQ(fill.fillAmount, 1.0f);  // past its time, but the bar shows full, not more
}

}  // namespace
}  // namespace ws::test
