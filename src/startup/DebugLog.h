#pragma once
// Debug lines go through here so that they follow the run's debug-log switch; warnings and
// errors go straight to world.log().
#include <string>
#include <utility>

#include "platform/World.h"
#include "startup/LogController.h"

namespace ws {

inline void DebugLog(World& world, std::string text) {
  if (LogController::can_show_logs) world.log().Debug(std::move(text));
}

}  // namespace ws
