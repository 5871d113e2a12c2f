// The result screens of scene "1" as the player meets them once a level is decided: their
// buttons are heard although the first-person rig (and its camera) is put away, and the rate
// panel's own buttons take it off the screen.
#include <gtest/gtest.h>

#include "level/GameManager.h"
#include "platform/SettingsStore.h"
#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/ui/Widgets.h"
#include "promotion/links.h"
#include "scenes/Scenes.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

struct Decided {
  TraceCollector trace;
  World world;
  // Level 4 started from its start panel, then won or lost and a second and a half played.
  explicit Decided(bool won) {
    world.traceSink = &trace;
    world.prefs().SetInt(keys::kLevelsUnlocked, 4);
    RegisterScenes(world);
    GameManager::level_no = 4;
    world.LoadSceneNow("1");
    world.Step();
    EXPECT_TRUE(Press("InGameGUI/StartPanel/StartButton"));
    world.Step();
    auto* manager = world.FindWithTag("ingamegui")->GetComponent<GameManager>();
    if (won)
      manager->CallGameWon();
    else
      manager->CallGameFail();
    world.StepFrames(90);
  }
  bool Shown(const std::string& path) {
    GameObject* o = world.Find(path);
    return o && o->activeInHierarchy();
  }
  bool Press(const std::string& path) {
    GameObject* o = world.Find(path);
    auto* b = o ? o->GetComponent<Button>() : nullptr;
    return b && b->Press();
  }
  // The clips started since the last call.
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (auto& e : trace.Named("sound_played")) out.push_back(e["clip"]);
    trace.events.clear();
    return out;
  }
};

TEST(ResultScreensFlow, ButtonsOfTheResultScreensAreHeardWithTheRigPutAway) {
  struct Case {
    bool won;
    const char* screen;
    const char* button;
  } cases[] = {{true, "InGameGUI/LevelSuccessPanel", "InGameGUI/LevelSuccessPanel/SharePanel/Close"},
               {false, "InGameGUI/LevelFailPanel", "InGameGUI/LevelFailPanel/Buy"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Decided d(c.won);
    ASSERT_TRUE(d.Shown(c.screen));
    EXPECT_FALSE(d.Shown("Player/FirstPersonRig")) << "the level end puts the rig away";
    d.Sounds();
    ASSERT_TRUE(d.Press(c.button));
    EXPECT_EQ(d.Sounds(), std::vector<std::string>{"click"});
  }
}

TEST(ResultScreensFlow, TheLevelsRatePanelRatesOnceAndEitherButtonClosesIt) {
  Decided d(true);
  const std::string panel = "InGameGUI/LevelSuccessPanel/RateUsPanel";
  ASSERT_TRUE(d.Shown("InGameGUI/LevelSuccessPanel"));
  d.world.Find(panel)->SetActive(true);  // as the level end shows it to a player not yet asked
  d.Sounds();
  ASSERT_TRUE(d.Press(panel + "/Rate"));
  EXPECT_FALSE(d.Shown(panel));
  EXPECT_EQ(d.world.app().recordedLinks(), std::vector<std::string>{links::rate_us_link});
  EXPECT_EQ(d.world.prefs().GetInt(keys::kRateUsPressed), 1);
  EXPECT_EQ(d.Sounds(), std::vector<std::string>{"click"});

  d.world.Find(panel)->SetActive(true);
  ASSERT_TRUE(d.Press(panel + "/Close"));
  EXPECT_FALSE(d.Shown(panel));
  EXPECT_EQ(d.world.app().recordedLinks().size(), 1u) << "closing opens nothing";
  EXPECT_TRUE(d.Shown("InGameGUI/LevelSuccessPanel"));
  EXPECT_EQ(d.Sounds(), std::vector<std::string>{"click"});
}

}  // namespace
}  // namespace ws::test
