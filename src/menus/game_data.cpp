/*
 * Keeps the chosen weapon's number in the saves, so it is read afresh on each call.
 */
#include "menus/game_data.h"

#include "platform/SettingsStore.h"

namespace ws {

namespace {
constexpr const char* kSelectedWeapon = "weapon_sel_1";
}  // namespace

// Reading can also write: if no choice is saved, weapon 1 is stored first.
int game_data::get_ist_weapon_no() {
  SettingsStore& prefs = world().prefs();
  if (!prefs.HasKey(kSelectedWeapon)) prefs.SetInt(kSelectedWeapon, 1);
  return prefs.GetInt(kSelectedWeapon, 1);
}

void game_data::set_ist_weapon_no(int weapon_number) { world().prefs().SetInt(kSelectedWeapon, weapon_number); }

void game_data::Register(Ops<game_data>& ops) {
  ops.add("set_ist_weapon_no", &game_data::set_ist_weapon_no)
      .field("ist_clip_size", &game_data::ist_clip_size)
      .field("ist_damage", &game_data::ist_damage)
      .field("zoom", &game_data::zoom);
}

}  // namespace ws
