#pragma once
// The combat side of the level interface in scene "1": both combat canvases with the HUD
// read-outs and the aim, zoom and auto-shoot controls, the item panel, the pause menu, the
// item controller with the air strike's jet, and the radar canvas.
#include "platform/World.h"

namespace ws {

class EnemyWaveSystem;
class InGameGUI;

// Builds on the interface object and its "GamePlayCanvas" already in place, and on the
// player with its camera and guns; the scene's loading panel, when built before, is what
// restart and home go through.
void BuildLevelHud(World& world, GameObject& gui_obj, InGameGUI& gui, EnemyWaveSystem& waves, GameObject& player,
                   int level);

namespace level_hud {
inline constexpr const char* kUiCanvas = "InGameGUI/GamePLayUiCanvas";
inline constexpr const char* kHealthBar = "InGameGUI/GamePLayUiCanvas/HealthBar";
inline constexpr const char* kHealthValue = "InGameGUI/GamePLayUiCanvas/HealthValue";
inline constexpr const char* kKillCount = "InGameGUI/GamePLayUiCanvas/KillCount";
inline constexpr const char* kHeadShotCount = "InGameGUI/GamePLayUiCanvas/HeadShotCount";
inline constexpr const char* kTimeRemain = "InGameGUI/GamePLayUiCanvas/TimeRemain";
inline constexpr const char* kCrossHair = "InGameGUI/GamePLayUiCanvas/CrossHair";
inline constexpr const char* kClipIcons = "InGameGUI/GamePLayUiCanvas/ClipIcons";
inline constexpr const char* kPauseButton = "InGameGUI/GamePlayCanvas/PauseButton";
inline constexpr const char* kAutoShootButton = "InGameGUI/GamePlayCanvas/AutoShootButton";
inline constexpr const char* kZoomSlider = "InGameGUI/GamePlayCanvas/ZoomButton/ZoomSlider";
inline constexpr const char* kItemPanel = "InGameGUI/InGamePanel";
inline constexpr const char* kAirStrikeButton = "InGameGUI/InGamePanel/AirStrikeButton";
inline constexpr const char* kAirStrikeCount = "InGameGUI/InGamePanel/AirStrikeButton/Count";
inline constexpr const char* kMedicKitButton = "InGameGUI/InGamePanel/MedicKitButton";
inline constexpr const char* kMedicKitCount = "InGameGUI/InGamePanel/MedicKitButton/Count";
inline constexpr const char* kPausePanel = "InGameGUI/PausePanel";
inline constexpr const char* kResumeButton = "InGameGUI/PausePanel/ResumeButton";
inline constexpr const char* kRestartButton = "InGameGUI/PausePanel/RestartButton";
inline constexpr const char* kHomeButton = "InGameGUI/PausePanel/HomeButton";
inline constexpr const char* kStorePanel = "InGameGUI/StorePanel";
inline constexpr const char* kItemController = "StoreItemController";
inline constexpr const char* kGuns = "Player/FirstPersonRig/Main Camera/Weapons";
inline constexpr int kClipIconCount = 6;
}  // namespace level_hud

}  // namespace ws
