#include "level/array_start_pos.h"

#include <fmt/format.h>

namespace ws {

void array_start_pos::Awake() {
  GameObject* player = world().FindWithTag("Player");
  GameObject* at = player_start_pos.get();
  if (player && at) player->transform().set_position(at->transform().position());
}

void array_start_pos::Update() {
  if (!yes_spawn || !is_escape_mission) return;
  if (temp_var == spwan_gentle_man_escape_mission) {
    yes_spawn = false;
    return;
  }
  // A count larger than the list of markers would read past its end: stop at the last one.
  if (temp_var >= static_cast<int>(gentle_man_pos_escape_mission.size())) {
    world().log().Warning(fmt::format("array_start_pos: {} escorts asked for, only {} places",
                                      spwan_gentle_man_escape_mission, gentle_man_pos_escape_mission.size()));
    yes_spawn = false;
    return;
  }
  GameObject* at = gentle_man_pos_escape_mission[temp_var].get();
  if (at && gentleman_prefab) world().Instantiate(gentleman_prefab, at->transform().position());
  ++temp_var;
}

}  // namespace ws
