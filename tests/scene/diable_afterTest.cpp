#include <gtest/gtest.h>

#include "platform/World.h"
#include "scene/diable_after.h"

namespace ws::test {
namespace {

// Frames until the object switches itself off, or -1 within `limit`.
int FramesToOff(World& w, GameObject& o, int limit = 400) {
  for (int n = 1; n <= limit; ++n) {
    w.Step();
    if (!o.activeSelf()) return n;
  }
  return -1;
}

TEST(diable_after, SwitchesOffAfterItsGameSecondsEachTimeItIsShown) {
  World w;
  GameObject& notice = w.CreateObject("Notice");
  notice.AddComponent<diable_after>();
  EXPECT_EQ(FramesToOff(w, notice), 90);  // 1.5 s at 60 frames a second
  notice.SetActive(true);
  EXPECT_EQ(FramesToOff(w, notice), 90);
}

TEST(diable_after, GameTimeOnlyAndAFreshShowingIsNotCutShortByTheLastOne) {
  World w;
  GameObject& notice = w.CreateObject("Notice");
  notice.AddComponent<diable_after>();  // shown: off at 1.5 s of game time
  w.SetTimeScale(0);
  EXPECT_EQ(FramesToOff(w, notice, 120), -1);
  w.SetTimeScale(1);
  w.StepFrames(60);
  notice.SetActive(false);
  notice.SetActive(true);  // shown again at 1.0 s: off at 2.5 s, not at the first showing's 1.5 s
  EXPECT_EQ(FramesToOff(w, notice), 90);
}

}  // namespace
}  // namespace ws::test
