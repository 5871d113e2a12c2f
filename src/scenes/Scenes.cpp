#include "scenes/Scenes.h"

#include "scenes/FirstScene.h"
#include "scenes/LevelScene.h"
#include "scenes/MainMenuScene.h"

namespace ws {

void RegisterScenes(World& world) {
  world.RegisterScene("first", 0, BuildFirstScene);
  world.RegisterScene("main_menu", 1, BuildMainMenuScene);
  world.RegisterScene("1", 2, BuildLevelScene);
}

}  // namespace ws
