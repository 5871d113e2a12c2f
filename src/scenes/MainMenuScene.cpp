#include "scenes/MainMenuScene.h"

namespace ws {

void BuildMainMenuScene(World&) {}

}  // namespace ws
