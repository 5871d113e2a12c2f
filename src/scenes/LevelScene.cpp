#include "scenes/LevelScene.h"

namespace ws {

void BuildLevelScene(World&) {}

}  // namespace ws
