#pragma once
// The weapon shop of the menu scene, built from content/weapons.json: two panels under the
// menu's canvas, both built hidden.
//   "WeaponSelection" (weapon_selection): the balance, per weapon "Weapons/Weapon<n>" with its
//     ownership overlay (guns: "Locked" holds "Price" and "BuyButton", "Owned" holds
//     "UpgradeButton"), its clip blips (clip_size_controller) and damage and zoom bars
//     (bar_fill); its marker "Markers/Marker<n>"; "PrevButton", "NextButton", "PlayButton"
//     (leaves for the level) and "BackButton".
//   "WeaponUpgrade" (weapons_upgrade): the balance, per weapon "Views/View<n>" with one upgrade
//     bar (inventory) per stat, "<stat>/Price", "<stat>/BuyButton", "<stat>/Bar"; "BackButton".
// The loading panel is found by name ("LoadingPanel") when it is already built; the caller
// sets what is built later: `loading_panel`, `back_panel` (the menu to return to) and
// `not_enough_coinobj` (the coin-pack store) of weapon_selection, and `not_enough_coinobj` of
// each upgrade bar (SetShopShortOfCoinsPanel does both).
#include "platform/World.h"

namespace ws {

inline constexpr const char* kWeaponSelectionPanel = "WeaponSelection";
inline constexpr const char* kWeaponUpgradePanel = "WeaponUpgrade";

// Returns the weapon selection panel's object.
GameObject& BuildWeaponShop(World& world, GameObject& canvas);

// What the shop's upgrades do in a level, run by the level scene once its guns and zoom are
// built (pass the player): the selected weapon ("weapon_sel_1", the kit's gun of that number) hits harder by its
// damage level in game_data, and the zoom control narrows the view to its zoom level's field
// of view. The clip icons read game_data themselves.
void ApplyWeaponUpgrades(World& world, GameObject& player);

// The panel both shop panels open when coins are short.
void SetShopShortOfCoinsPanel(GameObject& selection_panel, GameObject& upgrade_panel, GameObject& short_panel);

}  // namespace ws
