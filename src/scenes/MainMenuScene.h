#pragma once
#include "platform/World.h"

namespace ws {

// The menu scene: the main panel, settings with the sensitivity and speed sliders, the
// language choice, the level selection with an open and a locked button per level of the
// level table, the reward panel, the exit question and rate prompt, the ads object and the
// loading panel. main_menu_1 sits on "Menu"; the panels are under "Canvas".
void BuildMainMenuScene(World& world);

// The paths of what a player presses, for the bot, the console and the tests.
namespace main_menu_scene {
inline constexpr const char* kMenu = "Menu";
inline constexpr const char* kMainPanel = "Canvas/MainMenu";
inline constexpr const char* kPlayButton = "Canvas/MainMenu/Play";
inline constexpr const char* kSettingsButton = "Canvas/MainMenu/Settings";
inline constexpr const char* kMusicButton = "Canvas/MainMenu/Music";
inline constexpr const char* kSoundButton = "Canvas/MainMenu/Sound";
inline constexpr const char* kExitButton = "Canvas/MainMenu/Exit";
inline constexpr const char* kSettingsPanel = "Canvas/Settings";
inline constexpr const char* kSensitivitySlider = "Canvas/Settings/Sensitivity";
inline constexpr const char* kSpeedSlider = "Canvas/Settings/Speed";
inline constexpr const char* kSettingsBack = "Canvas/Settings/Back";
inline constexpr const char* kLanguagesPanel = "Canvas/Languages";
inline constexpr const char* kLevelSelection = "Canvas/LevelSelection";
inline constexpr const char* kRatePrompt = "Canvas/RateUs";
inline constexpr const char* kWantToRate = "Canvas/WantToRate";
inline constexpr const char* kRewardPanel = "Canvas/Reward";
inline constexpr int kLanguageCount = 5;  // 1 English, 2 French, 3 Spanish, 4 German, 5 Arabic
// "Canvas/Languages/Language2": the button that picks language 2.
std::string LanguageButton(int language);
// "Canvas/LevelSelection/Level3" and ".../Locked3": the open and locked buttons of level 3.
std::string LevelButton(int level);
std::string LockedButton(int level);
}  // namespace main_menu_scene

// What an open level button does (through the menu's own handler): sets the level number,
// shows the loading panel and has it load the level scene. False when the scene has no menu.
bool StartLevelFromMenu(World& world, int level);

}  // namespace ws
