#pragma once
#include "platform/World.h"

namespace ws {

// Registers every scene of the game with its build index.
void RegisterScenes(World& world);

}  // namespace ws
