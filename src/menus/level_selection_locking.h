#pragma once
// The level selection: each time it is shown, the open button of every unlocked level of the
// selected mission is shown with its number, the newest one animated, and every other level
// shows its locked button.
#include <vector>

#include "platform/World.h"

namespace ws {

class level_selection_locking : public Behaviour {
 public:
  int mission_selected = 0;
  int levels_unlocked = 1;
  std::vector<ObjectRef> unlocked_levels;  // by level number; entry 0 is not used
  std::vector<ObjectRef> locked_levels;    // the same

  void OnEnable() override;

  static void Register(Ops<level_selection_locking>& ops) {
    ops.field("mission_selected", &level_selection_locking::mission_selected)
        .field("levels_unlocked", &level_selection_locking::levels_unlocked)
        .field("unlocked_levels", &level_selection_locking::unlocked_levels)
        .field("locked_levels", &level_selection_locking::locked_levels);
  }
};

}  // namespace ws
