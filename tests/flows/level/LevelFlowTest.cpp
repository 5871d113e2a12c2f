/*
 * Plays whole levels with the bot through PlayLevel, then checks the traced events of the run
 * against the level content, the saved keys and the log. Runs made in the same World share its
 * prefs, so what the first level saves is still there when the second one starts. The tests of
 * later levels use a fixture that saves both tutorial keys beforehand. WaveSizes lists the enemy
 * counts that were spawned and ContentWaves the counts the content asks for, in the same form, so
 * that the two can be compared as a whole.
 */
#include <gtest/gtest.h>

#include "LevelPlay.h"
#include "level/EnemyWaveSystem.h"
#include "level/LevelContent.h"
#include "platform/kit/FPSPlayer.h"
#include "scenes/LevelScene.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

std::vector<int> WaveSizes(const LevelRun& run) {
  std::vector<int> out;
  for (auto& e : run.Events("wave_spawned")) out.push_back(e["enemies"]);
  return out;
}

// An unknown level gives an empty list instead of a null access, so a caller must check the size
// before it skips or indexes a wave.
std::vector<int> ContentWaves(int level) {
  LevelContent c = LoadLevelContent();
  return c.Level(level) ? c.Level(level)->waves : std::vector<int>{};
}

TEST(LevelFlow, FirstRunPlaysTheTutorialLevelToAWinThenTheSwitchTutorial) {
  World world;
  LevelRun first = PlayLevel(world, 1, false);
  ASSERT_TRUE(first.finished);
  EXPECT_TRUE(first.won);
  EXPECT_EQ(first.route, "direct");
  auto started = first.Events("level_started");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0]["start_point"], -1);  // the tutorial spot
  // The tutorial enemy stands in for wave 0; the level's other waves follow.
  std::vector<int> waves = ContentWaves(1);
  ASSERT_GE(waves.size(), 1u);
  // Only the first entry is replaced: content waves of {3, 4, 5} would give {1, 4, 5}. Taking
  // begin() + 1 relies on the size check above.
  std::vector<int> expected{1};
  expected.insert(expected.end(), waves.begin() + 1, waves.end());
  EXPECT_EQ(WaveSizes(first), expected);
  EXPECT_EQ(first.Events("enemy_died").back()["alive"], 0);
  // soldier_killed is static and outlives a World, so it matches the deaths of this run only if
  // counting starts from zero with the level.
  EXPECT_EQ(GameManager::soldier_killed, static_cast<int>(first.Events("enemy_died").size()));
  EXPECT_EQ(world.prefs().GetInt(keys::kTutFirstLevel, 0), 1);
  EXPECT_EQ(world.prefs().GetInt(keys::kMyWeapon, -1), 0);
  EXPECT_TRUE(first.Events("interstitial_requested").empty());
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0u);

  // The next level: placed at a drawn start point, the weapon-switch tutorial comes up and
  // holds the fire button back until the switch has been pressed.
  LevelRun second = PlayLevel(world, 2, false);
  ASSERT_TRUE(second.finished);
  EXPECT_TRUE(second.won);
  EXPECT_GE(second.Events("level_started")[0]["start_point"], 0);
  // No tutorial enemy replaces a wave here, so the content's list has to match from its first
  // entry on.
  EXPECT_EQ(WaveSizes(second), ContentWaves(2));
  EXPECT_EQ(world.prefs().GetInt(keys::kTutSecondLevel, 0), 1);
  EXPECT_EQ(second.Events("interstitial_requested").size(), 1u);
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0u);
}

TEST(LevelFlow, FirstRunStandingByIsFoundByTheTutorialEnemyAndLoses) {
  World world;
  LevelRun run = PlayLevel(world, 1, true);
  ASSERT_TRUE(run.finished);
  EXPECT_FALSE(run.won);
  // The tutorial enemy noticed the player: the move hint gave way to the fire hint.
  EXPECT_FALSE(world.Find("InGameGUI/TutorialMian/TutFirstLevel/JoyStickPanel")->activeSelf());
  EXPECT_TRUE(world.Find("InGameGUI/TutorialMian/TutFirstLevel/FirePanel")->activeSelf());
  EXPECT_TRUE(world.Find(level_scene::kFireButton)->activeSelf());
  // The key is saved after a loss too; winning is not a condition for it.
  EXPECT_EQ(world.prefs().GetInt(keys::kTutFirstLevel, 0), 1);
}

// gtest builds a new fixture for each test, so no saves pass from one test to the next. The keys
// are set in the constructor because they must be in the store before PlayLevel loads the scene.
struct LevelFlowAfterTutorials : ::testing::Test {
  World world;
  LevelFlowAfterTutorials() {
    world.prefs().SetInt(keys::kTutFirstLevel, 1);
    world.prefs().SetInt(keys::kTutSecondLevel, 1);
  }
};

TEST_F(LevelFlowAfterTutorials, LaterLevelIsWonWaveByWave) {
  LevelRun run = PlayLevel(world, 10, false);
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(run.won);
  EXPECT_EQ(run.route, "direct");
  EXPECT_EQ(WaveSizes(run), ContentWaves(10));
  // Every wave is spawned around the player inside the level's band.
  const LevelContent content = LoadLevelContent();
  const LevelData* entry = content.Level(10);
  ASSERT_NE(entry, nullptr);
  for (auto& w : run.Events("wave_spawned"))
    EXPECT_EQ(w["points"].size(), static_cast<size_t>(w["enemies"])) << w.dump();
  auto at = [](const nlohmann::ordered_json& p) { return Vector3{p[0], p[1], p[2]}; };
  // The first around the start point, each later one around where the player stood.
  Vector3 start = at(run.Events("level_started")[0]["position"]);
  EXPECT_EQ(at(run.Events("wave_spawned").at(0)["centre"]), start);
  for (auto& w : run.Events("wave_spawned")) {
    for (auto& p : w["points"]) {
      // This distance includes height, so a point above or below the centre counts as further away
      // than it is on the ground. Both ends of the band are allowed.
      float d = Vector3::Distance(at(w["centre"]), at(p));
      EXPECT_GE(d, entry->min_dist) << w.dump();
      EXPECT_LE(d, entry->max_dist) << w.dump();
    }
  }
  auto* player = world.FindWithTag("Player")->GetComponent<FPSPlayer>();
  EXPECT_GT(player->hitPoints, 0);
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0u);
}

TEST_F(LevelFlowAfterTutorials, StandingStillLosesAndTakesTheWaveOffTheField) {
  LevelRun run = PlayLevel(world, 10, true);
  ASSERT_TRUE(run.finished);
  EXPECT_FALSE(run.won);
  EXPECT_EQ(run.route, "direct");
  EXPECT_EQ(WaveSizes(run).size(), 1u);  // nobody fell, no second wave
  EXPECT_TRUE(run.Events("enemy_died").empty());
  EXPECT_TRUE(world.FindGameObjectsWithTag("Flesh").empty());  // all deactivated at the loss
  auto* waves = world.FindObjectOfType<EnemyWaveSystem>();
  ASSERT_NE(waves, nullptr);
  // The tag search above passes over inactive soldiers, so the wave system's own list is checked
  // as well.
  for (auto& e : waves->EnemySpawned) EXPECT_FALSE(e->activeSelf());
  EXPECT_TRUE(world.FindWithTag("Player")->GetComponent<FPSPlayer>()->dead);
}

TEST_F(LevelFlowAfterTutorials, LevelWithBrokenContentIsRefusedAndTheGameRunsOn) {
  LevelContent content = LoadLevelContent();
  content.level_errors.emplace_back(3, "levels.json: level 3: band: broken for this test");
  world.service<LevelContentSource>().Set(content);
  // A refused level sends no level_result, so the run lasts until its frame limit. 300 frames keep
  // that short; the default would be 60 * 60 * 20 = 72000.
  LevelRun refused = PlayLevel(world, 3, false, 300);
  EXPECT_FALSE(refused.finished);
  ASSERT_EQ(refused.Events("level_refused").size(), 1u);
  EXPECT_EQ(refused.Events("level_refused")[0]["level"], 3);
  EXPECT_TRUE(world.log().Contains(LogLevel::Error, "Level 3 cannot start: levels.json: level 3: band: broken for this test"));
  EXPECT_NE(world.MainCamera(), nullptr);

  LevelRun unknown = PlayLevel(world, 99, false, 300);
  EXPECT_EQ(unknown.Events("level_refused").size(), 1u);

  LevelRun fine = PlayLevel(world, 4, false);  // the other levels still play
  EXPECT_TRUE(fine.won);
}

}  // namespace
}  // namespace ws::test
