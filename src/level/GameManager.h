#pragma once
// Decides that a level is over and hands the result to the interface on its own object. Also
// owns the level state that the menus, the HUD and the shop share for the whole run.
#include <string_view>

#include "platform/Statics.h"
#include "platform/World.h"

namespace ws {

class EnemyWaveSystem;

class GameManager : public Behaviour {
 public:
  // Shared level state: one copy for the run, kept across scene loads, never saved.
  inline static int level_no = 1;
  inline static int soldier_killed = 0;
  inline static int head_shot_count = 0;
  inline static int humvee_destroyed = 0;
  inline static int heli_destroyed = 0;
  inline static bool waves_completed = false;
  inline static bool game_end_bool = false;
  inline static int weapon_upgrade_no = 0;

  int counter = 0;
  bool is_game_end = false;
  int max_humvee = 0;
  int max_heli = 0;
  bool game_end_called = false;
  bool is_game_status = false;
  Ref<EnemyWaveSystem> WaveSystem;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Direct route: the result reaches the interface in this frame.
  void CallGameWon();
  void CallGameFail();
  // Announced route: a voice line now, the result 0.4 s of game time later.
  void player_dead();
  void game_lost_called();
  void game_won_called();
  void call_game_end();
  void send_msg_for_game_end();
  bool is_game_ended() const { return game_end_called; }

  static void ResetStatics();
  static void ResetLevelState();  // the counters every level starts from
  static void Register(Ops<GameManager>& ops);

 private:
  void deliver_result(bool won, std::string_view route);
  void set_result(bool won);
  inline static const bool registered_ = StaticResets::Add(&GameManager::ResetStatics);
};

}  // namespace ws
