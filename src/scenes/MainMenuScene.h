#pragma once
#include "platform/World.h"

namespace ws {

void BuildMainMenuScene(World& world);

}  // namespace ws
