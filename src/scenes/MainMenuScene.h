#pragma once
#include "platform/World.h"

namespace ws {

// The menu scene, for now a placeholder: a "Play" button (Canvas/MainMenu/Play, starts level
// 1) and the loading panel (LoadingPanel).
void BuildMainMenuScene(World& world);

// What a level button does: sets the level number, shows the loading panel and has it load
// the level scene. Returns false when the scene has no loading panel.
bool StartLevelFromMenu(World& world, int level);

}  // namespace ws
