/*
 * Drives a running level frame by frame and checks its in-level interface: pausing, read-outs,
 * zoom, the clock, items and the ways out. A HudLevel builds a world over a settings store, loads
 * scene "1" and runs a bot until it has pressed start. From there a test alternates frames with
 * console commands, which press buttons by path and answer with state as text. What happened is
 * then read back from trace events, saved preferences or the components themselves. Tests about
 * saving use a fixture with a settings file on disk, so the file can be opened again after the
 * world is gone.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "LevelPlay.h"
#include "app/Console.h"
#include "hud/HudContent.h"
#include "level/EnemyWaveSystem.h"
#include "platform/TraceJson.h"
#include "platform/input/Input.h"
#include "platform/kit/EnemyController.h"
#include "platform/kit/EnemyDamage.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/FPSWalker.h"
#include "platform/physics/Camera.h"
#include "platform/store/SqliteStore.h"
#include "scenes/LevelHud.h"
#include "scenes/LevelScene.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

constexpr int kLevel = 10;

// A level of scene "1" played by a bot that presses start and then stands still, so the wave
// comes to the player and fights; the console presses the HUD's buttons by their paths.
struct HudLevel {
  TraceCollector trace;  // before the world, which writes to it to the end
  std::unique_ptr<World> world;
  std::unique_ptr<Bot> bot;
  Console console;

  // Members initialise in declaration order, so the world exists before the console takes its
  // reference to it. Construction ends only once the bot has pressed start, so a test begins with
  // the level in play.
  explicit HudLevel(std::unique_ptr<SettingsStore> store = nullptr, int level = kLevel)
      : world(Make(std::move(store))), console(*world) {
    world->prefs().SetInt(keys::kTutFirstLevel, 1);
    world->prefs().SetInt(keys::kTutSecondLevel, 1);
    // Attached before the scene loads, so events traced during loading are collected too.
    world->traceSink = &trace;
    RegisterScenes(*world);
    // This is static and outlives each world, so it is set again for every level, before the load.
    GameManager::level_no = level;
    world->LoadSceneNow("1");
    bot = std::make_unique<Bot>(*world, true);
    while (!bot->pressedStart()) Frame();
  }
  static std::unique_ptr<World> Make(std::unique_ptr<SettingsStore> store) {
    WorldOptions o;
    o.store = std::move(store);
    return std::make_unique<World>(std::move(o));
  }
  // The bot acts first, so the step that follows runs on what it just did.
  void Frame() {
    bot->Tick();
    world->Step();
  }
  void Frames(long n) {
    for (long i = 0; i < n; ++i) Frame();
  }
  std::string Do(const std::string& line) { return console.Execute(line); }
  std::string Do(const std::string& command, const std::string& path) { return Do(command + " " + path); }
  std::vector<nlohmann::ordered_json> Events(const std::string& name) const {
    return trace.Named(name);
  }
  // Looked up afresh on each call, so it also finds the new player after a reload. The scene must
  // be loaded, as neither lookup is checked for null.
  FPSPlayer& Player() const { return *world->FindWithTag("Player")->GetComponent<FPSPlayer>(); }
  // Entries whose object is gone are skipped, so the result may be shorter than the list of
  // spawned enemies.
  std::vector<EnemyController*> Wave() const {
    std::vector<EnemyController*> out;
    for (auto& r : world->FindObjectOfType<EnemyWaveSystem>()->EnemySpawned)
      if (GameObject* e = r.get()) out.push_back(e->GetComponent<EnemyController>());
    return out;
  }
  // Sums over the enemies still present: shots of one that has gone drop out of the total.
  // Comparing two readings works here because the bot does not fight back.
  long ShotsAtThePlayer() const {
    long n = 0;
    for (auto* m : Wave()) n += m->shotsFired;
    return n;
  }
};

TEST(HudFlow, PauseDuringAWaveStopsTheAttackAndResumeKeepsTheItemPanelHidden) {
  HudLevel level;
  // At 60 frames a second this is ten seconds.
  level.Frames(600);
  ASSERT_TRUE(level.Events("level_result").empty());
  const long shots = level.ShotsAtThePlayer();
  ASSERT_GT(shots, 0);  // the wave has come and is shooting
  EXPECT_EQ(level.Do("press", level_hud::kPauseButton), "pressed");
  EXPECT_EQ(level.Do("timescale"), "0");
  EXPECT_EQ(level.Do("active", level_hud::kPausePanel), "true");
  EXPECT_EQ(level.Do("active", level_hud::kItemPanel), "false");
  EXPECT_EQ(level.Do("active InGameGUI/GamePlayCanvas"), "false");
  EXPECT_EQ(level.Do("active", level_hud::kUiCanvas), "false");
  for (auto* mind : level.Wave()) EXPECT_FALSE(mind->attackPermission);
  EXPECT_EQ(level.Do("get InGameGUI InGameGUI.Mode"), "1");
  const float hit_points = level.Player().hitPoints;
  // Frames still run while paused; only the time scale is 0. Shots and health must therefore match
  // exactly, without a tolerance.
  level.Frames(600);
  EXPECT_EQ(level.ShotsAtThePlayer(), shots);
  EXPECT_EQ(level.Player().hitPoints, hit_points);

  EXPECT_EQ(level.Do("press", level_hud::kResumeButton), "pressed");
  EXPECT_EQ(level.Do("timescale"), "1");
  EXPECT_EQ(level.Do("active", level_hud::kPausePanel), "false");
  // Resume brings back the play canvas but not the item panel, which was hidden by the pause.
  EXPECT_EQ(level.Do("active", level_hud::kItemPanel), "false");
  EXPECT_EQ(level.Do("active InGameGUI/GamePlayCanvas"), "true");
  for (auto* mind : level.Wave()) EXPECT_TRUE(mind->attackPermission);
  level.Frames(300);
  EXPECT_GT(level.ShotsAtThePlayer(), shots);

  ASSERT_EQ(level.Events("paused").size(), 1u);
  ASSERT_EQ(level.Events("resumed").size(), 1u);
  auto ads = level.Events("interstitial_requested");
  ASSERT_FALSE(ads.empty());
  // Only the last request is compared, since others may come before it.
  EXPECT_EQ(ads.back()["occasion"], "PauseInterstitial");
  EXPECT_EQ(level.world->log().Count(LogLevel::Error), 0u);
}

TEST(HudFlow, ReadOutsFollowThePlayerAndTheLevelAndTheClockIsHiddenWithoutALimit) {
  HudLevel level;
  level.Frames(900);
  const FPSPlayer& p = level.Player();
  // The player must have been hurt, or a health read-out stuck at its first value could pass the
  // next check.
  ASSERT_LT(p.hitPoints, 100);
  // Health is shown rounded to the nearest whole number, halves upwards: 87.5 reads "88".
  EXPECT_EQ(level.Do("text", level_hud::kHealthValue),
            std::to_string(static_cast<int>(std::lround(p.hitPoints))));
  EXPECT_EQ(level.Do("text", level_hud::kKillCount), "0");
  EXPECT_EQ(level.Do("text", level_hud::kHeadShotCount), "0");
  EXPECT_EQ(level.Do("active", level_hud::kTimeRemain), "false");
  EXPECT_EQ(level.Do("active HudCanvas/Radar"), "true");
  // No store was handed in, so these are the counts of a first run, one of each item.
  EXPECT_EQ(level.Do("text", level_hud::kAirStrikeCount), "1");
  EXPECT_EQ(level.Do("text", level_hud::kMedicKitCount), "1");
  // Auto-shoot is off on a first run; its button switches it on and saves it.
  EXPECT_EQ(level.Do("press", level_hud::kAutoShootButton), "pressed");
  EXPECT_EQ(level.Do("pref", keys::kAutoShoot), "int 1");
}

TEST(HudFlow, ZoomSliderNarrowsTheViewAndHoldsThePlayerWhileItIsTouched) {
  HudLevel level;
  auto* camera = level.world->MainCamera()->GetComponent<Camera>();
  auto* walker = level.world->FindWithTag("Player")->GetComponent<FPSWalker>();
  // Kept to compare against, so the test does not depend on a particular angle.
  const float wide = camera->fieldOfView;
  SendPointerEvent(*level.world->Find(level_hud::kZoomSlider), PointerEvent::Down, {});
  level.world->input().BeginTouch(6, {1100, 400});
  level.world->Step();
  EXPECT_EQ(walker->heldFinger, 6);
  // Only the second coordinate changes, from 400 to 200, which is the drag that has to narrow the
  // view.
  level.world->input().MoveTouch(6, {1100, 200});
  level.world->Step();
  EXPECT_LT(camera->fieldOfView, wide);
  level.world->input().EndTouch(6);
  level.world->Step();
  // -1 stands for no finger held, so lifting the touch has to free the walker.
  EXPECT_EQ(walker->heldFinger, -1);
}

TEST(HudFlow, LevelAgainstTheClockIsLostWhenItRunsOut) {
  HudContent content = LoadHudContent();
  // Entries are indexed by level number, so 11 of them are needed for index 10 to exist.
  content.countdown_seconds.assign(kLevel + 1, 0);
  content.countdown_seconds[kLevel] = 3;
  HudLevel level;
  // The first level read the shipped file; the next one plays on the short clock.
  level.world->service<HudContentSource>().Set(content);
  level.world->LoadSceneNow("1");
  // The first bot has already pressed start, so the reloaded level needs a new one for the loop
  // below to wait on.
  level.bot = std::make_unique<Bot>(*level.world, true);
  while (!level.bot->pressedStart()) level.Frame();
  EXPECT_EQ(level.Do("text", level_hud::kTimeRemain), "00:03");
  long frames = 0;
  // Stops at the first result or after 600 frames, so a clock that never ran out would fail the
  // size check instead of looping on.
  while (level.Events("level_result").size() < 1 && frames < 600) {
    level.Frame();
    ++frames;
  }
  auto results = level.Events("level_result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0]["won"]);
  EXPECT_EQ(results[0]["route"], "announced");
  EXPECT_EQ(level.Do("text", level_hud::kTimeRemain), "00:00");
  // 3.4 seconds are 204 frames, and the tolerance of 0.05 allows three frames either way.
  EXPECT_NEAR(frames / 60.0, 3.4, 0.05);  // three seconds, then the announced 0.4
}

class HudFlowOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // files.
    dir_ = fs::temp_directory_path() / ("ws_hud_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Each call opens the same file anew, which lets a test seed it first and read it back later.
  std::unique_ptr<SettingsStore> Store() { return SqliteStore::Open((dir_ / "settings.sqlite").string(), log_); }
  fs::path dir_;
  Log log_;
};

TEST_F(HudFlowOnDisk, AirStrikeAndMedicKitAreSpentFromTheSavedCountsAndStaySpent) {
  {
    // The store is seeded before it moves into the world. The world ends with this block, so the
    // store reopened below shows what reached the file.
    auto store = Store();
    store->SetInt(keys::kAirStrikeCount, 2);
    store->SetInt(keys::kMedicPackCount, 3);
    HudLevel level(std::move(store));
    EXPECT_EQ(level.Do("text", level_hud::kMedicKitCount), "3");

    // Healthy: the kit stays in the bag.
    EXPECT_EQ(level.Do("press", level_hud::kMedicKitButton), "pressed");
    EXPECT_EQ(level.Do("pref", keys::kMedicPackCount), "int 3");

    // Worn down below 80, one kit heals half of the player's health.
    long frames = 0;
    while (level.Player().hitPoints >= 79.5f && frames++ < 60 * 120) level.Frame();
    const float before = level.Player().hitPoints;
    // The loop gives up after 7200 frames, two minutes of play, so the damage has to be confirmed.
    // 79.5 is the limit because it would still round to 80.
    ASSERT_LT(before, 79.5f);
    EXPECT_EQ(level.Do("press", level_hud::kMedicKitButton), "pressed");
    EXPECT_FLOAT_EQ(level.Player().hitPoints, before + 50);
    // Health itself may pass 100, but the read-out stops there: from 72.4 the kit leads to 122.4,
    // shown as "100".
    EXPECT_EQ(level.Do("text", level_hud::kHealthValue),
              std::to_string(std::min(100, static_cast<int>(std::lround(before + 50)))));
    EXPECT_EQ(level.Do("text", level_hud::kMedicKitCount), "2");

    // A rewarded video adds air strikes while the button still shows the old count.
    level.world->prefs().SetInt(keys::kAirStrikeCount, 5);
    EXPECT_EQ(level.Do("press", level_hud::kAirStrikeButton), "pressed");
    // The press counts down from the saved 5, not from the 2 the level started with, which would
    // have left 1.
    EXPECT_EQ(level.Do("text", level_hud::kAirStrikeCount), "4");
    EXPECT_EQ(level.Do(std::string("get ") + level_hud::kItemController + " store_item_controller.air_strike_count"), "4");
    ASSERT_NE(level.world->Find("Jet"), nullptr);
    level.Frames(60);
    auto strikes = level.Events("air_strike");
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_GE(strikes[0]["hit"], 1);  // the wave stands around the player by now

    auto used = level.Events("item_used");
    // Three item presses were made but only two are traced, because the kit refused at full health
    // was not used.
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[0]["item"], "medic_kit");
    EXPECT_EQ(used[0]["left"], 2);
    EXPECT_EQ(used[1]["item"], "air_strike");
    EXPECT_EQ(used[1]["left"], 4);
    EXPECT_EQ(level.world->log().Count(LogLevel::Error), 0u);
  }
  auto reopened = Store();
  EXPECT_EQ(reopened->GetInt(keys::kAirStrikeCount), 4);
  EXPECT_EQ(reopened->GetInt(keys::kMedicPackCount), 2);
}

TEST(HudFlow, WithNoItemsLeftTheButtonsOpenTheStorePanel) {
  auto store = std::make_unique<MemoryStore>();
  // Zero has to be written out, since a store without this key starts the level with one air
  // strike.
  store->SetInt(keys::kAirStrikeCount, 0);
  HudLevel level(std::move(store));
  EXPECT_EQ(level.Do("press", level_hud::kAirStrikeButton), "pressed");
  EXPECT_EQ(level.Do("active", level_hud::kStorePanel), "true");
  EXPECT_EQ(level.Do("active", level_hud::kItemPanel), "false");
  auto opened = level.Events("item_store_opened");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["from"], "air_strike");
  EXPECT_EQ(level.world->log().Count(LogLevel::Error), 0u);
}

TEST(HudFlow, RestartAndHomeLeaveAPausedLevelThroughTheLoadingPanel) {
  struct Case {
    const char* button;
    const char* scene;
  };
  for (const Case& c : {Case{level_hud::kRestartButton, "1"}, Case{level_hud::kHomeButton, "main_menu"}}) {
    HudLevel level;
    // Restart leads back to a scene of the same name, so only a further level_started event can
    // prove that it was loaded again.
    const size_t starts = level.Events("level_started").size();
    level.Do("press", level_hud::kPauseButton);
    EXPECT_EQ(level.Do("press", c.button), "pressed") << c.button;
    // Time must run again as soon as the button is pressed, before the next scene is there.
    EXPECT_EQ(level.Do("timescale"), "1") << c.button;
    EXPECT_EQ(level.Do("active LoadingPanel"), "true") << c.button;
    EXPECT_EQ(level.Do("pref", keys::kPlayingFirstTime), "int 0") << c.button;
    // Waits at most 120 steps, and ends early on a change of scene or a new start.
    for (int i = 0; i < 120 && level.world->ActiveScene().name == "1" &&
                    level.Events("level_started").size() == starts;
         ++i)
      level.world->Step();
    EXPECT_EQ(level.world->ActiveScene().name, c.scene) << c.button;
    if (std::string(c.scene) == "1") {
      EXPECT_EQ(level.Events("level_started").size(), starts + 1);
    }
  }
}

TEST(HudFlow, StartPlayFromTheStorePanelReloadsTheLevelUnfrozen) {
  HudLevel level;
  level.Do("press", level_hud::kPauseButton);
  const size_t starts = level.Events("level_started").size();
  EXPECT_EQ(level.Do("send InGameGUI start_play"), "sent");
  // A single step is enough for the requested reload to take place.
  level.world->Step();
  EXPECT_EQ(level.Events("level_started").size(), starts + 1);
  EXPECT_EQ(level.world->ActiveScene().name, "1");
}

}  // namespace
}  // namespace ws::test
