#pragma once
// Debug lines of the level flow go through here, so they follow the game's debug-log switch.
#include <string>

#include "platform/World.h"

namespace ws {

inline void LevelDebug(World& world, std::string text) { world.log().Debug(std::move(text)); }

}  // namespace ws
