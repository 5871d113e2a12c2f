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
};

}  // namespace ws
