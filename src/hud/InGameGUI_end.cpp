#include "hud/InGameGUI.h"

namespace ws {

void InGameGUI::RegisterEnd(Ops<InGameGUI>& ops) {
  ops.add("game_is_ended", &InGameGUI::game_is_ended);
  ops.field("result_received", &InGameGUI::result_received)
      .field("result_won", &InGameGUI::result_won)
      .field("result_frame", &InGameGUI::result_frame);
}

void InGameGUI::game_is_ended(bool status) {
  // Both end routes may arrive in the same level (a death during the announced delay); the
  // player sees the first one.
  if (result_received) return;
  result_received = true;
  result_won = status;
  result_frame = world().frameCount();
}

}  // namespace ws
