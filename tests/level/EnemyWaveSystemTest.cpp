#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "platform/TraceJson.h"
#include "startup/LogController.h"

namespace ws::test {
namespace {

std::vector<Vector3> OnXAxis(std::initializer_list<float> xs) {
  std::vector<Vector3> out;
  for (float x : xs) out.push_back({x, 0, 0});
  return out;
}

std::vector<float> Xs(const std::vector<Vector3>& ps) {
  std::vector<float> out;
  for (auto& p : ps) out.push_back(p.x);
  return out;
}

std::vector<float> Xs(const std::vector<ObjectRef>& refs) {
  std::vector<float> out;
  for (auto& r : refs) out.push_back(Pos(r.get()).x);
  return out;
}

TEST(EnemyWaveSystem, DistanceBandEdgesAreInside) {
  struct Case {
    const char* name;
    float min, max;
    std::initializer_list<float> points;
    std::vector<float> candidates;
  };
  const Case cases[] = {
      {"outer 0 means no outer limit", 10, 0, {9.99f, 10, 50, 500}, {10, 50, 500}},
      {"both edges belong to the band", 10, 30, {9.99f, 10, 30, 30.01f}, {10, 30}},
      {"candidates keep the list order", 0, 20, {20, 5, 15, 25}, {20, 5, 15}},
  };
  for (const Case& c : cases) {
    LevelRig rig(OnXAxis(c.points), Table({10}), c.min, c.max);
    rig.Wake();
    rig.waves->CheckDistanceAndSpawnEnemyNew(*rig.player);
    EXPECT_EQ(Xs(rig.waves->SlectedPoints), c.candidates) << c.name;
  }
}

TEST(EnemyWaveSystem, WaveSizeAndPointsFollowTheDraws) {
  struct Case {
    const char* name;
    int asked;
    std::initializer_list<int> draws;
    std::vector<float> spawned;
  };
  // Three candidates at 10, 20 and 30.
  const Case cases[] = {
      {"more asked than candidates: one on each, in candidate order", 5, {2}, {10, 20, 30}},
      {"0 asked spawns the first pick", 0, {1}, {20}},
      {"1 asked spawns the first pick", 1, {2}, {30}},
      {"a drawn point already taken is drawn again", 3, {1, 1, 1, 2, 0}, {20, 30, 10}},
      {"fewer asked than candidates", 2, {0, 0, 2}, {10, 30}},
  };
  for (const Case& c : cases) {
    LevelRig rig(OnXAxis({10, 20, 30}), Table({c.asked, 1}), 5, 0);
    rig.Wake();
    rig.world.random().QueueInts(c.draws);
    rig.waves->CheckDistanceAndSpawnEnemyNew(*rig.player);
    EXPECT_EQ(Xs(rig.EnemyPositions()), c.spawned) << c.name;
    rig.waves->MakeEneiesAllowAttack();
    EXPECT_EQ(rig.waves->TotalEnemiesSpawned, static_cast<int>(c.spawned.size())) << c.name;
  }
}

TEST(EnemyWaveSystem, FirstWaveIsHeldUntilReleased) {
  LevelRig rig(OnXAxis({10, 20, 30}), Table({2, 3}), 5, 0);
  rig.Wake();
  rig.waves->CheckDistanceAndSpawnEnemyNew(*rig.player);
  ASSERT_EQ(rig.waves->EnemySpawned.size(), 2u);
  EXPECT_EQ(rig.waves->WaveSpawned, 1);
  EXPECT_EQ(rig.waves->TotalEnemiesSpawned, 0);
  EXPECT_FALSE(rig.Mind(0)->attackPermission);
  EXPECT_FALSE(rig.Mind(1)->attackPermission);

  rig.waves->MakeEneiesAllowAttack();
  EXPECT_EQ(rig.waves->TotalEnemiesSpawned, 2);
  EXPECT_TRUE(rig.Mind(0)->attackPermission);
  EXPECT_TRUE(rig.Mind(1)->attackPermission);
}

TEST(EnemyWaveSystem, NextWaveComesAroundThePlayerWhereHeStandsAndAttacksAtOnce) {
  // Near the start only the point at 10 is in the band; far away, 100 and 110 are.
  LevelRig rig(OnXAxis({10, 20, 100, 110}), Table({1, 1}), 5, 12);
  std::vector<nlohmann::ordered_json> trace;
  JsonTraceSink sink([&](const nlohmann::ordered_json& e) { trace.push_back(e); });
  rig.world.trace_sink = &sink;
  rig.Wake();
  LogController::can_show_logs = true;
  rig.waves->CheckDistanceAndSpawnEnemyNew(*rig.player);
  rig.waves->MakeEneiesAllowAttack();
  EXPECT_EQ(Xs(rig.EnemyPositions()), std::vector<float>{10});

  rig.player->transform().set_position({105, 0, 0});
  rig.world.random().QueueInts({1});
  rig.waves->EnemyDiedNew();
  EXPECT_EQ(Xs(rig.EnemyPositions()), std::vector<float>{110});
  EXPECT_TRUE(rig.Mind(0)->attackPermission);
  EXPECT_EQ(rig.waves->TotalEnemiesSpawned, 1);
  EXPECT_EQ(rig.waves->WaveSpawned, 2);
  EXPECT_EQ(GameManager::soldier_killed, 1);
  EXPECT_TRUE(rig.world.log().Contains(LogLevel::Debug, "Call next wave1"));
  EXPECT_FALSE(rig.gui->result_received);

  std::vector<std::string> events;
  for (auto& e : trace) events.push_back(e["event"]);
  EXPECT_EQ(events, (std::vector<std::string>{"wave_spawned", "enemy_died", "wave_spawned"}));
  EXPECT_EQ(trace[2]["index"], 1);
  EXPECT_EQ(trace[2]["enemies"], 1);
  EXPECT_EQ(trace[2]["points"], nlohmann::ordered_json::parse("[[110.0, 0.0, 0.0]]"));
}

TEST(EnemyWaveSystem, LastDeathOfLastWaveSendsTheSoundThenWins) {
  LevelRig rig(OnXAxis({10, 20}), Table({2}), 5, 0);
  rig.Wake();
  bool result_before_sound = true;
  rig.camera_ears->on_note = [&](const std::string&) { result_before_sound = rig.gui->result_received; };
  rig.waves->CheckDistanceAndSpawnEnemyNew(*rig.player);
  rig.waves->MakeEneiesAllowAttack();

  rig.waves->EnemyDiedNew();
  EXPECT_TRUE(rig.camera_ears->heard->empty());
  EXPECT_FALSE(rig.gui->result_received);

  rig.waves->EnemyDiedNew();
  EXPECT_EQ(*rig.camera_ears->heard, std::vector<std::string>{"play_mission_accomplish_sound"});
  EXPECT_FALSE(result_before_sound);
  EXPECT_TRUE(rig.gui->result_received);
  EXPECT_TRUE(rig.gui->result_won);
  EXPECT_EQ(GameManager::soldier_killed, 2);
}

TEST(EnemyWaveSystem, TutorialEnemyStandsInForTheFirstWave) {
  struct Case {
    const char* name;
    LEVELS table;
    std::vector<size_t> later_waves;  // sizes of the waves after the tutorial enemy
  };
  const Case cases[] = {
      {"three waves: tutorial enemy, then waves 1 and 2", Table({4, 2, 1}), {2, 1}},
      {"one wave: killing the tutorial enemy wins", Table({4}), {}},
  };
  for (const Case& c : cases) {
    LevelRig rig(OnXAxis({10, 20, 30}), c.table, 5, 0);
    auto& mark = rig.world.CreateObject("EnemyFirstLevelPos");
    mark.transform().set_position({3, 0, 4});
    mark.transform().set_eulerAngles({0, 200, 0});
    rig.waves->FirstLevelPos = mark;
    rig.Wake();

    rig.waves->SpawnEnemyForFirstLevel();
    ASSERT_EQ(rig.waves->EnemySpawned.size(), 1u) << c.name;
    GameObject* tut = rig.waves->EnemySpawned[0].get();
    EXPECT_EQ(Pos(tut), (Vector3{3, 0, 4})) << c.name;
    EXPECT_NEAR(tut->transform().eulerAngles().y, 110, 1e-3) << c.name;
    auto* mind = rig.Mind(0);
    EXPECT_EQ(mind->hearingRange, 7) << c.name;
    EXPECT_EQ(mind->shootingRange, 7) << c.name;
    EXPECT_EQ(mind->attackRange, 7) << c.name;
    EXPECT_EQ(rig.waves->WaveSpawned, 1) << c.name;

    rig.waves->MakeEneiesAllowAttack();
    std::vector<size_t> seen;
    for (int guard = 0; guard < 20 && !rig.gui->result_received; ++guard) {
      int alive = rig.waves->TotalEnemiesSpawned;
      for (int k = 0; k < alive; ++k) rig.waves->EnemyDiedNew();
      if (!rig.gui->result_received) seen.push_back(rig.waves->EnemySpawned.size());
    }
    EXPECT_EQ(seen, c.later_waves) << c.name;
    EXPECT_TRUE(rig.gui->result_won) << c.name;
  }
}

TEST(EnemyWaveSystem, PauseSwitchesOnlyTheCurrentWaveAndKeepsTheCount) {
  LevelRig rig(OnXAxis({10, 20, 30}), Table({2, 2}), 5, 0);
  rig.Wake();
  rig.world.random().QueueInts({0, 1});
  rig.waves->CheckDistanceAndSpawnEnemyNew(*rig.player);
  rig.waves->MakeEneiesAllowAttack();
  std::vector<ObjectRef> first_wave = rig.waves->EnemySpawned;
  rig.waves->EnemyDiedNew();
  rig.waves->EnemyDiedNew();  // wave 1 comes; the first wave's soldiers are still in the scene

  // A soldier removed from the scene is skipped, yet counted when the wave is released.
  rig.world.Destroy(rig.waves->EnemySpawned[0].get());
  rig.waves->MakeEneiesAllowAttack();
  EXPECT_EQ(rig.waves->TotalEnemiesSpawned, 2);

  rig.waves->StopAllEnemies();
  EXPECT_FALSE(rig.Mind(1)->attackPermission);
  for (auto& r : first_wave) EXPECT_TRUE(r->GetComponent<EnemyController>()->attackPermission);
  EXPECT_EQ(rig.waves->TotalEnemiesSpawned, 2);

  rig.waves->StartAllEnemies();
  EXPECT_TRUE(rig.Mind(1)->attackPermission);
  EXPECT_EQ(rig.waves->TotalEnemiesSpawned, 2);

  rig.waves->MakeAllEnemies(false);
  EXPECT_FALSE(rig.waves->EnemySpawned[1]->activeSelf());
  for (auto& r : first_wave) EXPECT_TRUE(r->activeSelf());
}

TEST(EnemyWaveSystem, BrokenLevelDataIsReportedNotFollowed) {
  {
    // No wave table for the level being played.
    LevelRig rig(OnXAxis({10}), Table({1}), 5, 0);
    rig.Wake();
    GameManager::level_no = 3;
    rig.waves->CheckDistanceAndSpawnEnemyNew(*rig.player);
    EXPECT_TRUE(rig.waves->EnemySpawned.empty());
    EXPECT_EQ(rig.waves->WaveSpawned, 0);
    EXPECT_TRUE(rig.world.log().Contains(LogLevel::Error, "EnemyWaveSystem: level 3 has no wave 0"));
  }
  {
    // The player stands where the band holds no point: the wave still comes, from anywhere.
    LevelRig rig(OnXAxis({10, 20}), Table({1}), 50, 60);
    rig.Wake();
    rig.world.random().QueueInts({1});
    rig.waves->CheckDistanceAndSpawnEnemyNew(*rig.player);
    EXPECT_EQ(Xs(rig.EnemyPositions()), std::vector<float>{20});
    EXPECT_EQ(rig.world.log().Count(LogLevel::Warning), 1u);
  }
}

TEST(EnemyWaveSystem, SingleWaveFlowWinsWithoutTheSoundAndNeverReleases) {
  LevelRig rig(OnXAxis({10, 20, 30}), Table({1}), 5, 0);
  rig.waves->EnemiesInThisLevel = {0, 2};
  rig.Wake();
  rig.waves->CheckDistanceAndSpawnEnemy(*rig.player);
  ASSERT_EQ(rig.waves->EnemySpawned.size(), 2u);
  EXPECT_FALSE(rig.Mind(0)->attackPermission);
  EXPECT_EQ(rig.waves->WaveSpawned, 0);
  rig.waves->TotalEnemiesSpawned = 2;
  rig.waves->EnemyDied();
  EXPECT_FALSE(rig.gui->result_received);
  rig.waves->EnemyDied();
  EXPECT_TRUE(rig.gui->result_won);
  EXPECT_TRUE(rig.camera_ears->heard->empty());
}

}  // namespace
}  // namespace ws::test
