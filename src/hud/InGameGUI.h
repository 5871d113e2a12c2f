#pragma once
// The in-level interface on the object tagged "ingamegui". This is the side the level flow
// drives: the combat canvas that the level start hides and shows, and the one entry point of
// a level's result. The result screens, the HUD read-outs and pause come with the HUD work.
#include "platform/World.h"

namespace ws {

class InGameGUI : public Behaviour {
 public:
  ObjectRef GamePlayCanvas;

  // What reached the interface: only the first result of a level counts.
  bool result_received = false;
  bool result_won = false;
  long result_frame = -1;

  void game_is_ended(bool status);

  static void Register(Ops<InGameGUI>& ops) {
    ops.add("game_is_ended", &InGameGUI::game_is_ended);
    ops.field("GamePlayCanvas", &InGameGUI::GamePlayCanvas)
        .field("result_received", &InGameGUI::result_received)
        .field("result_won", &InGameGUI::result_won)
        .field("result_frame", &InGameGUI::result_frame);
  }
};

}  // namespace ws
