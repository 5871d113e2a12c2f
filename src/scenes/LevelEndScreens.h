#pragma once
// The level-end side of scene "1": the level-won and level-failed screens with their buttons
// and panels, the weapon gift panels of the gift levels (content/rewards.json), the armour
// panel, and the interface's references to all of them.
#include "platform/World.h"

namespace ws {

class InGameGUI;
class game_starter;

// Built under the interface object `gui_obj`, after the rest of the level (it reaches the
// guns, the level start and the loading panel).
void BuildLevelEndScreens(World& world, GameObject& gui_obj, InGameGUI& gui, game_starter& starter,
                          GameObject& weapons);

// Where the level-end controls are, for players of the console and for the bot.
namespace level_end {
inline constexpr const char* kSuccessPanel = "InGameGUI/LevelSuccessPanel";
inline constexpr const char* kFailPanel = "InGameGUI/LevelFailPanel";
inline constexpr const char* kNextButton = "InGameGUI/LevelSuccessPanel/Next";
inline constexpr const char* kHomeButton = "InGameGUI/LevelFailPanel/Home";
inline constexpr const char* kArmourPanel = "InGameGUI/ArmourUpgradedPanel";
inline constexpr const char* kGiftPanelPrefix = "InGameGUI/GiftPanel";  // + level number
inline constexpr const char* kOkButton = "Ok";                          // on the gift and armour panels
inline constexpr const char* kInterfaceSounds = "InterfaceSounds";    // the effects player of the result screens
}  // namespace level_end

}  // namespace ws
