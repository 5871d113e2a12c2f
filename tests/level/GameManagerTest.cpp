/*
 * Drives the two ways a level can end and checks what reaches the interface, the announcer and the
 * trace. The direct calls deliver in the frame they are made; the announced ones speak a line
 * first and deliver 0.4 s of game time later. The outcome tests share OutcomeRig, which brings a
 * level to the point where its first wave is fighting. Part of GameManager's state is static, so
 * it outlives a manager, and the tests set it after the level start has cleared the counters.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "platform/TraceJson.h"

namespace ws::test {
namespace {

// A level in play: the first wave of two soldiers released, an announcer in the scene.
struct OutcomeRig : LevelRig {
  Listener* announcer = nullptr;
  std::vector<nlohmann::ordered_json> results;
  // The sink's callback holds this rig's address, so a rig must stay where it was built and not be
  // copied or moved. The filter keeps one kind of event, so the size of results is the number of
  // outcomes delivered.
  JsonTraceSink trace{[this](const nlohmann::ordered_json& e) {
    if (e["event"] == "level_result") results.push_back(e);
  }};

  // An outer distance of 0 sets no limit, so both points, 10 and 20 from the player at the origin,
  // are in the band from 5 and can take the wave of two.
  OutcomeRig() : LevelRig({{10, 0, 0}, {20, 0, 0}}, Table({2}), 5, 0) {
    auto& a = world.CreateObject("Announcer");
    a.set_tag("interactive_sound");
    announcer = &a.AddComponent<Listener>();
    world.traceSink = &trace;
    Wake();
    // This step runs the level start, which zeroes the kill counters; a test that sets them has to
    // do so after the rig is built.
    world.Step();
    // LevelRig leaves the level start component disabled here, so the rig spawns and releases the
    // wave itself.
    waves->CheckDistanceAndSpawnEnemyNew(*player);
    waves->MakeEneiesAllowAttack();
  }
};

TEST(GameManager, DirectRoutesReachTheInterfaceInTheSameFrame) {
  struct Case {
    const char* name;
    void (GameManager::*call)();
    bool won;
    bool enemies_active;
  };
  const Case cases[] = {
      {"last wave gone", &GameManager::CallGameWon, true, true},
      {"player died: the wave is taken off the field", &GameManager::CallGameFail, false, false},
  };
  for (const Case& c : cases) {
    OutcomeRig rig;
    // Read before the call, with no step in between, so the event must carry this same frame
    // number.
    long frame = rig.world.frameCount();
    (rig.manager->*c.call)();
    EXPECT_TRUE(rig.gui->is_game_ended) << c.name;
    EXPECT_EQ(rig.gui->game_status, c.won) << c.name;
    for (auto& e : rig.waves->EnemySpawned) EXPECT_EQ(e->activeSelf(), c.enemies_active) << c.name;
    // The manager's own flag belongs to the announced route; the direct one ends the game in the
    // interface alone.
    EXPECT_FALSE(rig.manager->is_game_ended()) << c.name;
    EXPECT_TRUE(rig.announcer->heard->empty()) << c.name;
    ASSERT_EQ(rig.results.size(), 1u) << c.name;
    EXPECT_EQ(rig.results[0]["won"], c.won) << c.name;
    EXPECT_EQ(rig.results[0]["route"], "direct") << c.name;
    EXPECT_EQ(rig.results[0]["frame"], frame) << c.name;
  }
}

TEST(GameManager, AnnouncedRouteSpeaksThenDeliversAfterFourTenthsOfGameTime) {
  struct Case {
    const char* name;
    void (GameManager::*call)();
    const char* line;
    bool won;
    // The static flag differs by caller: player_dead leaves it false. Building a new rig clears
    // it, so the true of the case before does not leak in.
    bool end_flag;
  };
  const Case cases[] = {
      {"countdown ran out", &GameManager::game_lost_called, "play_generic_mission_fail", false, true},
      {"player_dead binding", &GameManager::player_dead, "play_generic_mission_fail", false, false},
      {"game_won_called binding", &GameManager::game_won_called, "play_mission_accomplished", true, true},
  };
  for (const Case& c : cases) {
    OutcomeRig rig;
    (rig.manager->*c.call)();
    EXPECT_EQ(*rig.announcer->heard, std::vector<std::string>{c.line}) << c.name;
    EXPECT_TRUE(rig.manager->is_game_ended()) << c.name;
    EXPECT_EQ(GameManager::game_end_bool, c.end_flag) << c.name;

    // Frozen game time does not count towards the delay.
    rig.world.SetTimeScale(0);
    // At 1/60 s a frame this would be 2 s, five times the delay, if frozen time counted.
    rig.world.StepFrames(120);
    EXPECT_FALSE(rig.gui->is_game_ended) << c.name;
    rig.world.SetTimeScale(1);
    // 23/60 s is about 0.383 s, just short of the delay.
    rig.world.StepFrames(23);
    EXPECT_FALSE(rig.gui->is_game_ended) << c.name;
    rig.world.Step();  // 24 frames of 1/60 s: 0.4 s
    EXPECT_TRUE(rig.gui->is_game_ended) << c.name;
    EXPECT_EQ(rig.gui->game_status, c.won) << c.name;
    ASSERT_EQ(rig.results.size(), 1u) << c.name;
    EXPECT_EQ(rig.results[0]["route"], "announced") << c.name;
  }
}

TEST(GameManager, AnnouncedRouteRunsOncePerLevelAndKeepsItsResult) {
  OutcomeRig rig;
  rig.manager->game_won_called();
  rig.manager->player_dead();  // killed while the win is announced
  rig.manager->call_game_end();
  EXPECT_EQ(*rig.announcer->heard, std::vector<std::string>{"play_mission_accomplished"});
  rig.world.StepFrames(60);
  EXPECT_TRUE(rig.gui->game_status);
  EXPECT_EQ(rig.results.size(), 1u);
}

TEST(GameManager, InterfaceKeepsTheFirstResultOfEitherRoute) {
  OutcomeRig rig;
  rig.manager->CallGameWon();
  rig.manager->game_lost_called();
  rig.manager->CallGameFail();
  // Runs past the 0.4 s delay, so the announced loss has had its chance to overwrite the win or
  // add a second event.
  rig.world.StepFrames(60);
  EXPECT_TRUE(rig.gui->game_status);
  ASSERT_EQ(rig.results.size(), 1u);
  EXPECT_EQ(rig.results[0]["route"], "direct");
}

TEST(GameManager, SharedStateSurvivesTheLevelStartExceptTheLevelCounters) {
  {
    World first;
    GameManager::level_no = 4;
    GameManager::weapon_upgrade_no = 3;
    GameManager::soldier_killed = 12;
    GameManager::head_shot_count = 2;
    GameManager::humvee_destroyed = 1;
    GameManager::heli_destroyed = 1;
    GameManager::waves_completed = true;
    GameManager::game_end_bool = true;
    first.CreateObject("ingamegui").AddComponent<GameManager>();
    EXPECT_FALSE(GameManager::game_end_bool);  // on creation
    EXPECT_EQ(GameManager::soldier_killed, 12);
    // Creation cleared game_end_bool but left the kill count at 12; the counters and
    // waves_completed go only in this first step.
    first.Step();  // the level starts
    EXPECT_EQ(GameManager::level_no, 4);
    EXPECT_EQ(GameManager::weapon_upgrade_no, 3);
    EXPECT_EQ(GameManager::soldier_killed, 0);
    EXPECT_EQ(GameManager::head_shot_count, 0);
    EXPECT_EQ(GameManager::humvee_destroyed, 0);
    EXPECT_EQ(GameManager::heli_destroyed, 0);
    EXPECT_FALSE(GameManager::waves_completed);
  }
  // Constructing a World resets the progress that survived the level start: level 4 goes back to
  // 1, upgrade 3 to 0.
  World next;  // a new run of the program
  EXPECT_EQ(GameManager::level_no, 1);
  EXPECT_EQ(GameManager::weapon_upgrade_no, 0);
}

TEST(GameManager, CompletionCheckEndsTheLevelOnceTheFieldIsClear) {
  OutcomeRig rig;
  rig.manager->max_humvee = 1;
  auto& straggler = rig.world.CreateObject("Soldier");
  straggler.set_tag("enemy_soldier");
  GameManager::waves_completed = true;
  GameManager::humvee_destroyed = 1;  // the vehicles are down: only the straggler holds the end
  // Three rounds of a check that runs on every sixth frame, so the straggler is seen whatever the
  // counter stood at.
  rig.world.StepFrames(18);
  EXPECT_FALSE(rig.manager->is_game_ended());

  rig.world.Destroy(&straggler);
  GameManager::humvee_destroyed = 0;
  rig.world.StepFrames(12);
  EXPECT_FALSE(rig.manager->is_game_ended());  // the armoured car still stands

  GameManager::humvee_destroyed = 1;
  // Fixes the phase of the check, so that five frames pass without it and the sixth runs it.
  rig.manager->counter = 0;  // the check runs on every sixth frame from here
  rig.world.StepFrames(5);
  EXPECT_FALSE(rig.manager->is_game_ended());
  rig.world.Step();
  EXPECT_TRUE(rig.manager->is_game_end);
  EXPECT_TRUE(rig.manager->is_game_ended());
  EXPECT_EQ(*rig.announcer->heard, std::vector<std::string>{"play_mission_accomplished"});
  rig.world.StepFrames(24);
  EXPECT_TRUE(rig.gui->game_status);
}

}  // namespace
}  // namespace ws::test
