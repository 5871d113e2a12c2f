#pragma once
#include "platform/World.h"

namespace ws {

// The weapon test scenes of debug builds ("weapon_selection" and "test_weapon_selection"):
// the shop's selection panel and the debug selector that opens it and switches between the two.
void BuildWeaponTestScene(World& world);

}  // namespace ws
