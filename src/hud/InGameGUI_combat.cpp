#include "hud/InGameGUI.h"

namespace ws {

void InGameGUI::RegisterCombat(Ops<InGameGUI>&) {}

}  // namespace ws
