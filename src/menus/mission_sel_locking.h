#pragma once
// Levels come in missions of levels_in_mission; the level selection counts its open buttons
// within the selected mission by it.
#include "platform/World.h"

namespace ws {

class mission_sel_locking : public Behaviour {
 public:
  static constexpr int levels_in_mission = 375;

  static void Register(Ops<mission_sel_locking>& ops) {
    ops.staticField("levels_in_mission", &mission_sel_locking::levels_in_mission);
  }
};

}  // namespace ws
