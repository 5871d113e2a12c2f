/*
 * Ends a level by one of two routes, both finishing at the InGameGUI on this object. The direct
 * route calls it at once. The announced route fixes the result, has the announcer speak and sends
 * the result on by message after a delay, so a second announced call changes nothing. Update takes
 * the announced route itself once the waves are flagged complete and the vehicle and soldier
 * conditions hold. The static counters are shared by the whole run, and Start clears the per-level
 * ones.
 */
#include "level/GameManager.h"

#include "hud/InGameGUI.h"
#include "level/EnemyWaveSystem.h"

namespace ws {

namespace {
constexpr int kFramesPerCompletionCheck = 6;
constexpr double kAnnouncedResultDelay = 0.4;
}  // namespace

// Leaves level_no, weapon_upgrade_no and game_end_bool alone, so starting a level does not undo
// the choice of level or the upgrade.
void GameManager::ResetLevelState() {
  soldier_killed = 0;
  head_shot_count = 0;
  humvee_destroyed = 0;
  heli_destroyed = 0;
  waves_completed = false;
}

void GameManager::ResetStatics() {
  level_no = 1;
  ResetLevelState();
  game_end_bool = false;
  weapon_upgrade_no = 0;
}

void GameManager::Register(Ops<GameManager>& ops) {
  ops.add("CallGameWon", &GameManager::CallGameWon)
      .add("CallGameFail", &GameManager::CallGameFail)
      .add("player_dead", &GameManager::player_dead)
      .add("game_lost_called", &GameManager::game_lost_called)
      .add("game_won_called", &GameManager::game_won_called)
      .add("call_game_end", &GameManager::call_game_end)
      .add("send_msg_for_game_end", &GameManager::send_msg_for_game_end);
  ops.field("counter", &GameManager::counter)
      .field("is_game_end", &GameManager::is_game_end)
      .field("max_humvee", &GameManager::max_humvee)
      .field("max_heli", &GameManager::max_heli)
      .field("game_end_called", &GameManager::game_end_called)
      .field("is_game_status", &GameManager::is_game_status)
      .field("WaveSystem", &GameManager::WaveSystem)
      .staticField("level_no", &GameManager::level_no)
      .staticField("soldier_killed", &GameManager::soldier_killed)
      .staticField("head_shot_count", &GameManager::head_shot_count)
      .staticField("humvee_destroyed", &GameManager::humvee_destroyed)
      .staticField("heli_destroyed", &GameManager::heli_destroyed)
      .staticField("waves_completed", &GameManager::waves_completed)
      .staticField("game_end_bool", &GameManager::game_end_bool)
      .staticField("weapon_upgrade_no", &GameManager::weapon_upgrade_no);
}

void GameManager::Awake() { game_end_bool = false; }

void GameManager::Start() {
  ResetLevelState();
  is_game_end = false;
}

void GameManager::Update() {
  if (is_game_end || !waves_completed) return;
  // The counter moves just on frames that pass the test above: five of them return here and the
  // sixth goes on to the tag search.
  if (++counter < kFramesPerCompletionCheck) return;
  counter = 0;
  // One object still tagged as a soldier holds the win back, even when both vehicle counts are
  // met.
  if (world().FindWithTag("enemy_soldier")) return;
  if (humvee_destroyed >= max_humvee && heli_destroyed >= max_heli) {
    is_game_end = true;
    set_result(true);
    call_game_end();
  }
}

void GameManager::CallGameWon() { deliver_result(true, "direct"); }

void GameManager::CallGameFail() {
  // The spawned enemies are switched off before the interface learns of the loss.
  if (auto* waves = WaveSystem.get()) waves->MakeAllEnemies(false);
  deliver_result(false, "direct");
}

void GameManager::player_dead() {
  set_result(false);
  call_game_end();
}

void GameManager::game_lost_called() {
  set_result(false);
  game_end_bool = true;
  call_game_end();
}

void GameManager::game_won_called() {
  game_end_bool = true;
  set_result(true);
  call_game_end();
}

// Once the announced route has run its result is fixed: a later call (a death while the
// win is being announced) must not turn the screen that follows into the other one.
void GameManager::set_result(bool won) {
  if (!game_end_called) is_game_status = won;
}

void GameManager::call_game_end() {
  if (game_end_called) return;
  // Set before anything is scheduled, so a repeated call neither queues a second message nor
  // speaks again. Callers must therefore set the result first.
  game_end_called = true;
  Invoke("send_msg_for_game_end", kAnnouncedResultDelay);
  if (auto* announcer = world().FindWithTag("interactive_sound"))
    announcer->SendMessage(is_game_status ? "play_mission_accomplished" : "play_generic_mission_fail",
                           {}, false);
}

void GameManager::send_msg_for_game_end() {
  auto* gui = GetComponent<InGameGUI>();
  // Read before the message goes out, because the trace is written just when the message turns
  // is_game_ended from false to true.
  bool first = gui && !gui->is_game_ended;
  SendMessage("game_is_ended", Arg{is_game_status});
  if (first && gui->is_game_ended)
    world().Trace("level_result", {{"level", level_no}, {"won", gui->game_status}, {"route", "announced"}});
}

void GameManager::deliver_result(bool won, std::string_view route) {
  auto* gui = GetComponent<InGameGUI>();
  if (!gui) return;
  bool first = !gui->is_game_ended;
  gui->game_is_ended(won);
  if (first && gui->is_game_ended)
    world().Trace("level_result", {{"level", level_no}, {"won", won}, {"route", route}});
}


// Built at start-up so that the class-wide fields can be read before any GameManager exists.
static const bool kGameManagerFieldsListed = (OpTableOf<GameManager>(), true);

}  // namespace ws
