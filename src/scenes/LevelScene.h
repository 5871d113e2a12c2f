#pragma once
#include "platform/World.h"

namespace ws {

void BuildLevelScene(World& world);

}  // namespace ws
