#pragma once
#include "platform/World.h"

namespace ws {

void BuildFirstScene(World& world);

}  // namespace ws
