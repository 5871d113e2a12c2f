#pragma once
// Optional per-level placement: puts the player at a fixed marker when the scene comes up and,
// on escape missions, lines up a short column of escort characters, one per frame.
#include <vector>

#include "platform/World.h"

namespace ws {

class array_start_pos : public Behaviour {
 public:
  ObjectRef player_start_pos;
  bool is_escape_mission = false;
  Template gentleman_prefab;
  std::vector<ObjectRef> gentle_man_pos_escape_mission;
  int spwan_gentle_man_escape_mission = 0;
  bool yes_spawn = false;
  int temp_var = 0;

  void Awake() override;
  void Update() override;
  void spawn_gentle_man() { yes_spawn = true; }

  static void Register(Ops<array_start_pos>& ops) {
    ops.add("spawn_gentle_man", &array_start_pos::spawn_gentle_man);
    ops.field("player_start_pos", &array_start_pos::player_start_pos)
        .field("is_escape_mission", &array_start_pos::is_escape_mission)
        .field("gentleman_prefab", &array_start_pos::gentleman_prefab)
        .field("gentle_man_pos_escape_mission", &array_start_pos::gentle_man_pos_escape_mission)
        .field("spwan_gentle_man_escape_mission", &array_start_pos::spwan_gentle_man_escape_mission)
        .field("yes_spawn", &array_start_pos::yes_spawn)
        .field("temp_var", &array_start_pos::temp_var);
  }
};

}  // namespace ws
