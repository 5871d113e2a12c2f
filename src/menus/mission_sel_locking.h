#pragma once
// Levels come in missions of levels_in_mission; the level selection counts its open buttons
// within the selected mission by it.
#include "platform/World.h"

namespace ws {

class mission_sel_locking : public Behaviour {
 public:
  static constexpr int levels_in_mission = 375;
};

}  // namespace ws
