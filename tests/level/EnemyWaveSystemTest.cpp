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

std::vector<Vector3> Positions(const std::vector<ObjectRef>& refs) {
  std::vector<Vector3> out;
  for (auto& r : refs) out.push_back(Pos(r.get()));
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

TEST(EnemyWaveSystem, DistanceToTheBandIsTakenInThreeDimensions) {
  // Around (1, 1, 1), band 7 to 30: each point's offset lies on the edge or just past it in
  // three dimensions, while any flat distance (one axis dropped) would say otherwise.
  const Vector3 centre{1, 1, 1};
  const std::vector<Vector3> offsets = {
      {6, 0, 0},        // 6: short of the band
      {0, 7, 0},        // 7 straight up: inside, and nothing at all on the ground
      {0, 0, 7},        // 7 along z
      {2, 3, 6},        // 7 with every axis in it; each flat pair of axes is shorter
      {10, 20, 20},     // 30: the outer edge
      {10, 20, 20.01f}, // just past it; any two of these axes stay inside
      {0, 6.99f, 0},    // just short of the inner edge, upwards
  };
  std::vector<Vector3> points;
  for (auto& o : offsets) points.push_back(centre + o);
  LevelRig rig(points, Table({10}), 7, 30);
  rig.player->transform().set_position(centre);
  rig.Wake();
  rig.waves->CheckDistanceAndSpawnEnemyNew(*rig.player);
  EXPECT_EQ(Positions(rig.waves->SlectedPoints),
            (std::vector<Vector3>{points[1], points[2], points[3], points[4]}));
}

TEST(EnemyWaveSystem, WaveSizeAndPointsFollowTheDraws) {
  struct Case {
    const char* name;
    int asked;
    std::initializer_list<int> draws;
    std::vector<float> spawned;
    bool first_point_twice = false;  // the same marker object entered twice in the start points
  };
  // Candidates at 10, 20 and 30; with the first point twice, 10, 20 and 10 again.
  const Case cases[] = {
      {"more asked than candidates: one on each, in candidate order", 5, {2}, {10, 20, 30}},
      {"0 asked spawns the first pick", 0, {1}, {20}},
      {"1 asked spawns the first pick", 1, {2}, {30}},
      {"a drawn point already taken is drawn again", 3, {1, 1, 1, 2, 0}, {20, 30, 10}},
      {"fewer asked than candidates", 2, {0, 0, 2}, {10, 30}},
      {"a draw landing on the second entry of a taken point is drawn again", 2, {0, 2, 1}, {10, 20}, true},
      {"more asked than distinct points: each distinct point once, in list order", 3, {2}, {10, 20}, true},
  };
  for (const Case& c : cases) {
    LevelRig rig(c.first_point_twice ? OnXAxis({10, 20}) : OnXAxis({10, 20, 30}), Table({c.asked, 1}), 5, 0);
    if (c.first_point_twice) rig.starter->SpawningPoints.push_back(*rig.points[0]);
    rig.Wake();
    rig.world.random().QueueInts(c.draws);
    rig.waves->CheckDistanceAndSpawnEnemyNew(*rig.player);
    EXPECT_EQ(Xs(rig.EnemyPositions()), c.spawned) << c.name;
    rig.waves->MakeEneiesAllowAttack();
    EXPECT_EQ(rig.waves->TotalEnemiesSpawned, static_cast<int>(c.spawned.size())) << c.name;
  }
}

TEST(EnemyWaveSystem, SoldiersStandUnturnedWhateverTheSpawnPointsFace) {
  LevelRig rig(OnXAxis({10, 20, 30}), Table({2, 3}), 5, 0);
  for (auto* p : rig.points) p->transform().set_eulerAngles({10, 135, 0});
  rig.Wake();
  rig.waves->CheckDistanceAndSpawnEnemyNew(*rig.player);
  rig.waves->MakeEneiesAllowAttack();
  rig.waves->EnemyDiedNew();
  rig.waves->EnemyDiedNew();  // the next wave, spawned in play
  ASSERT_EQ(rig.waves->EnemySpawned.size(), 3u);
  for (auto& e : rig.waves->EnemySpawned) EXPECT_EQ(e->transform().rotation(), Quaternion::identity());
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
  // The interface writes its own first-run settings as it wakes; only the waves count here.
  JsonTraceSink sink([&](const nlohmann::ordered_json& e) {
    if (e["event"] != "setting_written") trace.push_back(e);
  });
  rig.world.traceSink = &sink;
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
  EXPECT_FALSE(rig.gui->is_game_ended);

  std::vector<std::string> events;
  for (auto& e : trace) events.push_back(e["event"]);
  EXPECT_EQ(events, (std::vector<std::string>{"wave_spawned", "enemy_died", "wave_spawned"}));
  EXPECT_EQ(trace[0]["centre"], nlohmann::ordered_json::parse("[0.0, 0.0, 0.0]"));
  EXPECT_EQ(trace[2]["index"], 1);
  EXPECT_EQ(trace[2]["enemies"], 1);
  EXPECT_EQ(trace[2]["centre"], nlohmann::ordered_json::parse("[105.0, 0.0, 0.0]"));
  EXPECT_EQ(trace[2]["points"], nlohmann::ordered_json::parse("[[110.0, 0.0, 0.0]]"));
}

TEST(EnemyWaveSystem, LastDeathOfLastWaveSendsTheSoundThenWins) {
  LevelRig rig(OnXAxis({10, 20}), Table({2}), 5, 0);
  rig.Wake();
  bool result_before_sound = true;
  rig.camera_ears->on_note = [&](const std::string&) { result_before_sound = rig.gui->is_game_ended; };
  rig.waves->CheckDistanceAndSpawnEnemyNew(*rig.player);
  rig.waves->MakeEneiesAllowAttack();

  rig.waves->EnemyDiedNew();
  EXPECT_TRUE(rig.camera_ears->heard->empty());
  EXPECT_FALSE(rig.gui->is_game_ended);

  rig.waves->EnemyDiedNew();
  EXPECT_EQ(*rig.camera_ears->heard, std::vector<std::string>{"play_mission_accomplish_sound"});
  EXPECT_FALSE(result_before_sound);
  EXPECT_TRUE(rig.gui->is_game_ended);
  EXPECT_TRUE(rig.gui->game_status);
  EXPECT_EQ(GameManager::soldier_killed, 2);
}

TEST(EnemyWaveSystem, AHeadShotIsCountedAndRemarkedOnByTheAnnouncer) {
  LevelRig rig(OnXAxis({10, 20}), Table({2}), 5, 0);
  auto& voice = rig.world.CreateObject("Announcer");
  voice.set_tag("interactive_sound");
  auto& ears = voice.AddComponent<Listener>();
  rig.Wake();
  rig.waves->CheckDistanceAndSpawnEnemyNew(*rig.player);
  EXPECT_TRUE(rig.world.SendMessage(*rig.waves_obj, "EnemyHeadShot")) << "the kit reaches it by name";
  rig.waves->EnemyDiedNew();
  EXPECT_EQ(GameManager::head_shot_count, 1);
  EXPECT_EQ(GameManager::soldier_killed, 1);
  EXPECT_EQ(*ears.heard, std::vector<std::string>{"play_head_shot"});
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
    std::vector<nlohmann::ordered_json> centres;
    JsonTraceSink sink([&](const nlohmann::ordered_json& e) {
      if (e["event"] == "wave_spawned") centres.push_back(e["centre"]);
    });
    rig.world.traceSink = &sink;
    rig.Wake();

    rig.waves->SpawnEnemyForFirstLevel();
    ASSERT_EQ(centres.size(), 1u) << c.name;
    EXPECT_EQ(centres[0], nlohmann::ordered_json::parse("[3.0, 0.0, 4.0]")) << c.name;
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
    for (int guard = 0; guard < 20 && !rig.gui->is_game_ended; ++guard) {
      int alive = rig.waves->TotalEnemiesSpawned;
      for (int k = 0; k < alive; ++k) rig.waves->EnemyDiedNew();
      if (!rig.gui->is_game_ended) seen.push_back(rig.waves->EnemySpawned.size());
    }
    EXPECT_EQ(seen, c.later_waves) << c.name;
    EXPECT_TRUE(rig.gui->game_status) << c.name;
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
    // The table is gone by the time the wave is wiped out: the level ends, and says why.
    LevelRig rig(OnXAxis({10}), Table({1, 1}), 5, 0);
    rig.Wake();
    rig.waves->CheckDistanceAndSpawnEnemyNew(*rig.player);
    rig.waves->MakeEneiesAllowAttack();
    rig.waves->MyLevels.clear();
    rig.waves->EnemyDiedNew();
    EXPECT_TRUE(rig.world.log().Contains(
        LogLevel::Error, "EnemyWaveSystem: level 1 has no wave table; the level ends with this wave"));
    EXPECT_TRUE(rig.gui->game_status);
  }
  {
    // The next wave cannot be spawned (no player to spawn it around): nobody is left to die,
    // so the waves end there instead of leaving a level that can never finish.
    LevelRig rig(OnXAxis({10}), Table({1, 1, 1}), 5, 0);
    rig.Wake();
    rig.waves->CheckDistanceAndSpawnEnemyNew(*rig.player);
    rig.waves->MakeEneiesAllowAttack();
    rig.waves->Player = {};
    rig.waves->EnemyDiedNew();
    EXPECT_TRUE(rig.world.log().Contains(LogLevel::Error, "EnemyWaveSystem: no centre to spawn a wave around"));
    EXPECT_TRUE(rig.world.log().Contains(
        LogLevel::Error, "EnemyWaveSystem: level 1 wave 1 could not be spawned; the level ends here"));
    EXPECT_EQ(*rig.camera_ears->heard, std::vector<std::string>{"play_mission_accomplish_sound"});
    EXPECT_TRUE(rig.gui->game_status);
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
  EXPECT_FALSE(rig.gui->is_game_ended);
  rig.waves->EnemyDied();
  EXPECT_TRUE(rig.gui->game_status);
  EXPECT_TRUE(rig.camera_ears->heard->empty());
}

TEST(EnemyWaveSystem, SingleWaveFlowKeepsItsListsAndDrawsPastThePointsItTook) {
  LevelRig rig(OnXAxis({10, 20, 30, 40}), Table({1}), 5, 0);
  rig.waves->EnemiesInThisLevel = {0, 2};
  rig.Wake();
  rig.world.random().QueueInts({0, 1});
  rig.waves->CheckDistanceAndSpawnEnemy(*rig.player);
  EXPECT_EQ(Xs(rig.EnemyPositions()), (std::vector<float>{10, 20}));

  // Second call: the candidates are appended again (8 entries) and 10 and 20 are still in
  // FilteredPoints. The first pick is taken as drawn; the others skip every point taken.
  rig.world.random().QueueInts({0, 5, 1, 6});
  rig.waves->CheckDistanceAndSpawnEnemy(*rig.player);
  EXPECT_EQ(rig.waves->SlectedPoints.size(), 8u);
  EXPECT_EQ(Xs(rig.waves->FilteredPoints), (std::vector<float>{10, 20, 10, 30}));
  EXPECT_EQ(Xs(rig.EnemyPositions()), (std::vector<float>{10, 20, 10, 30}));

  // Third call: the first pick takes 40, the last free point, so the second draw could never
  // land: the wave takes every distinct point instead.
  rig.world.random().QueueInts({3});
  rig.waves->CheckDistanceAndSpawnEnemy(*rig.player);
  EXPECT_EQ(Xs(rig.EnemyPositions()), (std::vector<float>{10, 20, 10, 30, 10, 20, 30, 40}));
}

}  // namespace
}  // namespace ws::test
