#pragma once
// The in-level interface on the object tagged "ingamegui", one behaviour with two sides: the
// combat side (set-up, auto-shoot, read-outs, countdown, pause, the item buttons) in
// InGameGUI_combat.cpp and the level-end side (result screens, coins, gifts, rewards) in
// InGameGUI_end.cpp.
#include "platform/World.h"

namespace ws {

class InGameGUI : public Behaviour {
 public:
  // ---- combat side: fields in the order the HUD and item rules list them
  ObjectRef GamePlayCanvas;

  // ---- level-end side: fields the combat side does not already declare

  // What reached the interface: only the first result of a level counts.
  bool result_received = false;
  bool result_won = false;
  long result_frame = -1;

  // ---- combat side operations

  // ---- level-end side operations
  void game_is_ended(bool status);

  static void Register(Ops<InGameGUI>& ops);

 private:
  static void RegisterCombat(Ops<InGameGUI>& ops);
  static void RegisterEnd(Ops<InGameGUI>& ops);
};

}  // namespace ws
