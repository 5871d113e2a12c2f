/*
 * Registers the combat side's methods and fields, then the level-end side's.
 */
#include "hud/InGameGUI.h"

namespace ws {

void InGameGUI::Register(Ops<InGameGUI>& ops) {
  RegisterCombat(ops);
  RegisterEnd(ops);
}

}  // namespace ws
