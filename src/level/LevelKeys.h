#pragma once
// Saved keys the level flow reads and writes.
#include <string>

namespace ws::level_keys {

inline constexpr const char* kTutFirstLevel = "TutFirstLevel";
inline constexpr const char* kTutSecondLevel = "TutSecondLevel";
inline constexpr const char* kPlayerArmour = "PlayerArmour";
inline constexpr const char* kMyWeapon = "MyWeapon";
inline constexpr const char* kPlayerSen = "PlayerSen";
// Weapon n is owned: n in decimal followed by "weapon".
inline std::string WeaponOwned(int n) { return std::to_string(n) + "weapon"; }

}  // namespace ws::level_keys
