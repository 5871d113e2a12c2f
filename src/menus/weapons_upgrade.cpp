/*
 * Shows the upgrade view of the weapon left in GameManager::weapon_upgrade_no and leads back to
 * the selection panel. The number is read on enabling, so the opener must write it before
 * activating this object.
 */
#include "menus/weapons_upgrade.h"

#include "audio/play_fx.h"
#include "hud/show_values.h"
#include "level/GameManager.h"
#include "menus/ShopHelpers.h"
#include "startup/SavedKeys.h"

namespace ws {

void weapons_upgrade::Register(Ops<weapons_upgrade>& ops) {
  ops.add("activate_weapon", &weapons_upgrade::activate_weapon)
      .add("disable_all", &weapons_upgrade::disable_all)
      .add("show_total_coins", &weapons_upgrade::show_total_coins)
      .add("back_pressed", &weapons_upgrade::back_pressed);
  ops.field("current_weapon", &weapons_upgrade::current_weapon)
      .staticField("is_weapon_selection", &weapons_upgrade::is_weapon_selection)
      .field("guns", &weapons_upgrade::guns)
      .field("weapons_selection_panel", &weapons_upgrade::weapons_selection_panel);
}

void weapons_upgrade::OnEnable() { activate_weapon(GameManager::weapon_upgrade_no); }

void weapons_upgrade::activate_weapon(int num) {
  // A number outside the list matches no entry, so all views go off: with 5 entries, 2 leaves only
  // entry 2 on and 7 leaves none.
  for (size_t i = 0; i < guns.size(); ++i) SetActive(guns[i], static_cast<int>(i) == num);
  current_weapon = num;
}

void weapons_upgrade::disable_all() {
  for (size_t i = 1; i < guns.size(); ++i) SetActive(guns[i], false);
}

void weapons_upgrade::show_total_coins() { show_values::ShowAll(world()); }

void weapons_upgrade::back_pressed() {
  if (world().prefs().GetInt(keys::kMyCustomLevelFailTutPurchase) == 1)
    if (GameObject* tut = world().FindWithTag("forced_failed_tut")) tut->SendMessage("SwitchNext");
  // The false drops the demand for a receiver, so a banner that does not handle screen_change is
  // accepted.
  if (GameObject* banner = world().FindWithTag("custom_banner")) banner->SendMessage("screen_change", {}, false);
  disable_all();
  gameObject().SetActive(false);
  SetActive(weapons_selection_panel, true);
  PlayClickSound(world());
}

}  // namespace ws
