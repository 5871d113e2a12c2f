#pragma once
#include "platform/World.h"

namespace ws {

// Scene "1", shared by every level: built from the level content for GameManager::level_no.
// A level whose content has errors is refused: the scene then holds only a camera and the
// loading panel, the errors are logged and a "level_refused" event is traced.
void BuildLevelScene(World& world);

// Where the level scene keeps the controls a player (or the bot) presses.
namespace level_scene {
inline constexpr const char* kStartButton = "InGameGUI/StartPanel/StartButton";
inline constexpr const char* kFireButton = "InGameGUI/GamePlayCanvas/FireButton";
inline constexpr const char* kWeaponSwitchButton = "InGameGUI/GamePlayCanvas/WeaponSwitchButton";
inline constexpr const char* kCamera = "Player/FirstPersonRig/Main Camera";
}  // namespace level_scene

}  // namespace ws
