/*
 * Switches a weapon between its locked and unlocked look according to the saves. Awake stores a
 * starting state where there is none.
 */
#include "menus/guns.h"

#include "menus/ShopHelpers.h"
#include "startup/SavedKeys.h"

namespace ws {

void guns::Register(Ops<guns>& ops) {
  ops.field("this_weapon_no", &guns::this_weapon_no)
      .field("locked_obj", &guns::locked_obj)
      .field("unlocked_obj", &guns::unlocked_obj)
      .field("max_upgrade_limit", &guns::max_upgrade_limit)
      .field("weapon_string", &guns::weapon_string);
}

void guns::Awake() {
  weapon_string = std::to_string(this_weapon_no);
  auto& prefs = world().prefs();
  const std::string key = keys::WeaponsUnlocked(this_weapon_no);
  keys::SetIntIfAbsent(prefs, key, keys::defaults::kWeaponLocked);
  // Written on each Awake, so weapon 1 becomes owned even if the saves have it locked.
  if (this_weapon_no == 1) prefs.SetInt(key, keys::defaults::kWeaponUnlocked);
}

// Any value but 0 counts as owned.
void guns::OnEnable() {
  const bool owned = world().prefs().GetInt(keys::WeaponsUnlocked(this_weapon_no)) != 0;
  SetActive(unlocked_obj, owned);
  SetActive(locked_obj, !owned);
}

}  // namespace ws
