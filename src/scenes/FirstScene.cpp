#include "scenes/FirstScene.h"

namespace ws {

void BuildFirstScene(World&) {}

}  // namespace ws
