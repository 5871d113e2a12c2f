// A level played to its result screen and out of it again, on the player's real (SQLite)
// store, the way the headless runner plays it: the bot fights, then leaves through "next" on
// a win or home on a loss, and the run ends in the menu.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/Bot.h"
#include "hud/InGameGUI.h"
#include "level/GameManager.h"
#include "platform/TraceJson.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/store/SqliteStore.h"
#include "scenes/LevelEndScreens.h"
#include "scenes/Scenes.h"
#include "startup/GameManager1.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

class LevelEndFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ws_level_end_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // One run of the game on this test's store.
  struct Run {
    Log open_log;
    TraceCollector trace;  // outlives the world, which may trace as it goes
    std::unique_ptr<World> world;
    std::string screen_coins;  // what the result screen showed when the bot left it
    bool hint_seen = false, hint_over_result = false;  // the tutorial's hint, in the level and on its result
    explicit Run(const fs::path& dir) {
      WorldOptions o;
      o.store = SqliteStore::Open((dir / "settings.sqlite").string(), open_log);
      world = std::make_unique<World>(std::move(o));
      world->traceSink = &trace;
      RegisterScenes(*world);
    }
    SettingsStore& prefs() { return world->prefs(); }
    // A save past the tutorials, with `unlocked` levels open.
    void Save(int unlocked, int coins) {
      prefs().SetInt(keys::kTutFirstLevel, 1);
      prefs().SetInt(keys::kTutSecondLevel, 1);
      prefs().SetInt(keys::kLevelsUnlocked, unlocked);
      prefs().SetInt(keys::kTotalCoins, coins);
    }
    // Plays `level` with the bot until the menu has loaded; false if it never got there.
    bool PlayToTheMenu(int level, bool lose, long max_frames = 60L * 60 * 20) {
      GameManager::level_no = level;
      world->LoadSceneNow("1");
      Bot bot(*world, lose);
      for (long f = 0; f < max_frames; ++f) {
        if (GameObject* coins = world->Find("InGameGUI/LevelSuccessPanel/Coins"))
          screen_coins = coins->GetComponent<Text>()->text;
        if (GameObject* hint = world->Find("InGameGUI/TutorialMian"); hint && hint->activeInHierarchy()) {
          hint_seen = true;
          if (GameObject* won = world->Find("InGameGUI/LevelSuccessPanel"); won && won->activeInHierarchy())
            hint_over_result = true;
        }
        bot.Tick();
        world->Step();
        if (world->ActiveScene().name == "main_menu") return true;
      }
      return false;
    }
    std::vector<nlohmann::ordered_json> Events(const std::string& name) const { return trace.Named(name); }
  };

  fs::path dir_;
};

TEST_F(LevelEndFlow, WinningTheNewestLevelPaysTheShownCoinsUnlocksTheNextAndGoesOnThroughTheMenu) {
  int paid_total = 0;
  {
    Run run(dir_);
    run.Save(3, 30);
    ASSERT_TRUE(run.PlayToTheMenu(3, false));
    auto screen = run.Events("result_screen");
    ASSERT_EQ(screen.size(), 1u);
    EXPECT_TRUE(screen[0]["won"]);
    const int coins = screen[0]["coins"];
    // 35 for the newest level, and 20 to 24 for each soldier, all of them paying the same.
    const int kills = GameManager::soldier_killed;
    ASSERT_GT(kills, 0);
    EXPECT_GE(coins, 20 * kills + 35);
    EXPECT_LE(coins, 24 * kills + 35);
    EXPECT_EQ((coins - 35) % kills, 0);
    EXPECT_EQ(run.screen_coins, std::to_string(coins));
    EXPECT_EQ(run.prefs().GetInt(keys::kTotalCoins), 30 + coins);
    paid_total = 30 + coins;
    EXPECT_EQ(run.prefs().GetInt(keys::kLevelsUnlocked), 4);
    ASSERT_EQ(run.Events("level_unlocked").size(), 1u);
    EXPECT_EQ(run.Events("level_unlocked")[0]["n"], 4);
    // Level 3 hands out weapon 3; the bot closed the gift before pressing "next".
    ASSERT_EQ(run.Events("gift_shown").size(), 1u);
    EXPECT_EQ(run.Events("gift_shown")[0]["weapon"], 3);
    EXPECT_EQ(run.prefs().GetInt(keys::LevelWeapon(3)), 1);
    EXPECT_EQ(run.prefs().GetInt(keys::kRunningLevel), 2);
    // "next": the following level, and the menu opens the level selection.
    EXPECT_EQ(GameManager::level_no, 4);
    EXPECT_TRUE(GameManager1::make_weapon_selection);
    EXPECT_EQ(run.world->timeScale(), 1);
    EXPECT_EQ(run.world->log().Count(LogLevel::Error), 0u);
  }
  // What was paid is on disk for the next run.
  Run again(dir_);
  EXPECT_EQ(again.prefs().GetInt(keys::kTotalCoins), paid_total);
  EXPECT_EQ(again.prefs().GetInt(keys::kLevelsUnlocked), 4);
  EXPECT_TRUE(again.prefs().HasKey(keys::LevelWeapon(3)));
}

TEST_F(LevelEndFlow, TheFirstLevelsTutorialHintGoesWhenTheResultShows) {
  Run run(dir_);  // a first run: level 1 teaches walking and firing
  ASSERT_TRUE(run.PlayToTheMenu(1, false));
  ASSERT_EQ(run.Events("result_screen").size(), 1u);
  EXPECT_TRUE(run.hint_seen);
  EXPECT_FALSE(run.hint_over_result) << "the hint shows through the won screen";
}

TEST_F(LevelEndFlow, LosingPaysNothingAndHomeLeadsToTheMenu) {
  Run run(dir_);
  run.Save(3, 30);
  ASSERT_TRUE(run.PlayToTheMenu(3, true));
  auto screen = run.Events("result_screen");
  ASSERT_EQ(screen.size(), 1u);
  EXPECT_FALSE(screen[0]["won"]);
  EXPECT_EQ(screen[0]["coins"], 0);
  EXPECT_TRUE(run.Events("coins_paid").empty());
  EXPECT_EQ(run.prefs().GetInt(keys::kTotalCoins), 30);
  EXPECT_EQ(run.prefs().GetInt(keys::kLevelsUnlocked), 3);
  EXPECT_FALSE(run.prefs().HasKey(keys::kRunningLevel));
  EXPECT_FALSE(run.prefs().HasKey(keys::LevelWeapon(3)));
  EXPECT_EQ(GameManager::level_no, 3);  // home keeps the level
  EXPECT_FALSE(GameManager1::make_weapon_selection);
}

TEST_F(LevelEndFlow, TheFifthWinUpgradesTheArmourThatTheNextLevelStartsWith) {
  Run run(dir_);
  run.Save(6, 0);
  run.prefs().SetInt(keys::kRunningLevel, 5);  // four wins so far
  ASSERT_TRUE(run.PlayToTheMenu(2, false));    // a replay: no bonus, no unlock
  EXPECT_TRUE(run.Events("level_unlocked").empty());
  EXPECT_EQ(run.prefs().GetInt(keys::kLevelsUnlocked), 6);
  EXPECT_EQ(run.prefs().GetInt(keys::kRunningLevel), 6);
  auto up = run.Events("armour_upgraded");
  ASSERT_EQ(up.size(), 1u);
  EXPECT_FLOAT_EQ(up[0]["from"].get<float>(), 100);
  EXPECT_FLOAT_EQ(up[0]["to"].get<float>(), 110);
  EXPECT_FLOAT_EQ(run.prefs().GetFloat(keys::kPlayerArmour), 110);

  GameManager::level_no = 7;
  run.world->LoadSceneNow("1");
  auto* player = run.world->FindWithTag("Player")->GetComponent<FPSPlayer>();
  EXPECT_FLOAT_EQ(player->hitPoints, 110);
}

}  // namespace
}  // namespace ws::test
