/*
 * Runs the weapon shop's selection panel. On enabling it shows the saved weapon, then copies that
 * weapon's stats into game_data. Stepping changes only what is on show; the choice reaches the
 * saves through set_game_data_values or a purchase. Buttons reach the methods by the names
 * registered here, and control passes to another panel by hiding this object and activating that
 * one.
 */
#include "menus/weapon_selection.h"

#include <fmt/format.h>

#include "audio/play_fx.h"
#include "hud/show_values.h"
#include "level/GameManager.h"
#include "menus/ShopHelpers.h"
#include "menus/game_data.h"
#include "platform/ui/Widgets.h"
#include "startup/SavedKeys.h"
#include "startup/loading_text.h"

namespace ws {

void weapon_selection::Register(Ops<weapon_selection>& ops) {
  ops.add("next_weapon_btn_click", &weapon_selection::next_weapon_sent)
      .add("prev_weapon_btn_click", &weapon_selection::prev_weapon_btn_click)
      .add("buy_weapon", &weapon_selection::buy_weapon)
      .add("upgrade_btn_pressed", &weapon_selection::upgrade_btn_pressed)
      .add("next_pressed", &weapon_selection::next_pressed)
      .add("back_pressed", &weapon_selection::back_pressed)
      .add("show_total_coins", &weapon_selection::show_total_coins)
      .add("activate_weapon", &weapon_selection::activate_weapon)
      .add("disable_all", &weapon_selection::disable_all)
      .add("set_game_data_values", &weapon_selection::set_game_data_values);
  ops.field("total_weapons", &weapon_selection::total_weapons)
      .field("current_weapon", &weapon_selection::current_weapon)
      .field("ads_obj", &weapon_selection::ads_obj)
      .staticField("is_weapon_selection", &weapon_selection::is_weapon_selection)
      .field("guns", &weapon_selection::guns)
      .field("guns_activated_blip", &weapon_selection::guns_activated_blip)
      .field("not_enough_coinobj", &weapon_selection::not_enough_coinobj)
      .field("loading_panel", &weapon_selection::loading_panel)
      .field("back_panel", &weapon_selection::back_panel)
      .field("upgrade_panel", &weapon_selection::upgrade_panel);
}

void weapon_selection::Awake() {
  ads_obj = ObjectRef(world().FindWithTag("ads_obj"));
  // Entry 0 is not a weapon on show, so the highest weapon number is one less than the list's
  // length: 5 entries give 4.
  total_weapons = static_cast<int>(guns.size()) - 1;
}

void weapon_selection::OnEnable() {
  ads_obj = ObjectRef(world().FindWithTag("ads_obj"));
  show_total_coins();
  // Must come before set_game_data_values, which saves current_weapon as the selection and would
  // otherwise store a stale number or the initial 0.
  activate_weapon();
  set_game_data_values();
}

void weapon_selection::show(int weapon, bool on) {
  if (weapon < 0) return;
  const auto i = static_cast<size_t>(weapon);
  if (i < guns.size()) SetActive(guns[i], on);
  if (i < guns_activated_blip.size()) SetActive(guns_activated_blip[i], on);
}

void weapon_selection::activate_weapon() {
  int a = game_data::Instance(world())->get_ist_weapon_no();
  // An edited or damaged save can hold any number; the panel then starts from weapon 1, and
  // the next selection it stores puts the save right again.
  if (a < 1 || a > total_weapons) {
    world().log().Warning(fmt::format("weapon_selection: the saved \"{}\" is {}, not a weapon from 1 to {}; weapon 1 is shown",
                                      keys::kWeaponSel1, a, total_weapons));
    a = 1;
  }
  // Sets each entry from 1 up, so no earlier weapon stays on: with 5 entries and a = 3, weapon 3
  // goes on and 1, 2 and 4 go off.
  for (int i = 1; i < static_cast<int>(guns.size()); ++i) show(i, i == a);
  current_weapon = a;
}

void weapon_selection::disable_all() {
  for (size_t i = 1; i < guns.size(); ++i) SetActive(guns[i], false);
}

void weapon_selection::step_to(int weapon) {
  // Hiding comes before showing because both may be the same weapon: with total_weapons 1, next
  // goes from 1 back to 1, and the reverse order would leave it hidden.
  show(current_weapon, false);
  current_weapon = weapon;
  show(current_weapon, true);
  PlayClickSound(world());
}

// Wraps past the end: with total_weapons 4, weapon 4 gives 5 > 4 and so 1, while 2 gives 3.
void weapon_selection::next_weapon_btn_click() { step_to(current_weapon + 1 > total_weapons ? 1 : current_weapon + 1); }

void weapon_selection::next_weapon_btn_click(int weapon) { step_to(weapon > total_weapons ? 1 : weapon); }

// Registered under the name the two overloads share, and picks between them: an int argument names
// the weapon to show, while any other, the empty one included, means one step forward.
void weapon_selection::next_weapon_sent(const Arg& arg) {
  if (const int* weapon = std::get_if<int>(&arg))
    next_weapon_btn_click(*weapon);
  else
    next_weapon_btn_click();
}

// Wraps the other way: from weapon 1, 1 - 1 is 0, so it goes to total_weapons.
void weapon_selection::prev_weapon_btn_click() { step_to(current_weapon - 1 <= 0 ? total_weapons : current_weapon - 1); }

void weapon_selection::select(int weapon) {
  game_data* data = game_data::Instance(world());
  auto& prefs = world().prefs();
  // Compared before the setter runs, since that stores the new number and would hide the change. A
  // key not yet saved counts as a change.
  const bool changed = !prefs.HasKey(keys::kWeaponSel1) || prefs.GetInt(keys::kWeaponSel1) != weapon;
  data->set_ist_weapon_no(weapon);
  if (changed) world().Trace("weapon_selected", {{"weapon", weapon}});
}

void weapon_selection::buy_weapon(ObjectRef price_label) {
  auto& prefs = world().prefs();
  const Text* label = price_label ? price_label->GetComponent<Text>() : nullptr;
  const std::string text = label ? label->text : std::string();
  const std::optional<int> price = shop::ParsePriceLabel(text);
  if (!price) {
    world().log().Warning(fmt::format("weapon_selection: weapon {}: the price label \"{}\" is not a whole number of coins; nothing is bought",
                                      current_weapon, text));
    PlayClickSound(world());
    return;
  }
  if (current_weapon < 1 || current_weapon > total_weapons) {
    // Only reachable before the panel was first shown: there is no weapon on show to buy.
    world().log().Warning(fmt::format("weapon_selection: no weapon is shown (current_weapon {}); nothing is bought",
                                      current_weapon));
    PlayClickSound(world());
    return;
  }
  const int coins = prefs.GetInt(keys::kTotalCoins, keys::defaults::kCoinsRead);
  // Exactly enough is enough: 300 coins buy a weapon priced 300. was_selected is read ahead of
  // SpendCoins, which writes kWeaponSel1 and would make it true after every purchase.
  if (coins >= *price) {
    // The coins, the weapon and the selection go to the saves together or not at all.
    const bool was_selected = prefs.GetInt(keys::kWeaponSel1, 0) == current_weapon;
    if (!keys::SpendCoins(prefs, *price,
                          {{keys::WeaponsUnlocked(current_weapon), keys::defaults::kWeaponUnlocked},
                           {keys::kWeaponSel1, current_weapon}})) {
      world().log().Warning(fmt::format("weapon_selection: weapon {}: the purchase could not be saved; nothing is bought",
                                        current_weapon));
      PlayClickSound(world());
      return;
    }
    world().Trace("weapon_bought", {{"weapon", current_weapon},
                                    {"price", *price},
                                    {"coins_left", prefs.GetInt(keys::kTotalCoins, keys::defaults::kCoinsRead)}});
    if (!was_selected) world().Trace("weapon_selected", {{"weapon", current_weapon}});
    // Hiding and showing the weapon again has its overlay look at the saves once more.
    disable_all();
    activate_weapon();
    show_total_coins();
  } else if (GameObject* short_panel = not_enough_coinobj.get()) {
    // Without a not_enough_coinobj this branch is skipped: the selection panel stays up and only
    // the click is heard.
    short_panel->SetActive(true);
    short_panel->SendMessage("set_prev_panel", ObjectRef(gameObject()));
    gameObject().SetActive(false);
  }
  PlayClickSound(world());
}

void weapon_selection::upgrade_btn_pressed(int weapon) {
  // Set before the upgrade panel is activated, because weapons_upgrade::OnEnable reads it to
  // choose its view.
  GameManager::weapon_upgrade_no = weapon;
  gameObject().SetActive(false);
  SetActive(upgrade_panel, true);
  PlayClickSound(world());
}

void weapon_selection::next_pressed() {
  // Stepping saves nothing, so the weapon on show is stored here before the level starts loading.
  set_game_data_values();
  gameObject().SetActive(false);
  if (GameObject* panel = loading_panel.get()) {
    panel->SetActive(true);
    panel->SendMessage("start_loading", std::string(kLevelScene));
  }
  PlayClickSound(world());
}

// Saves nothing: a weapon only stepped to is dropped, and the next enabling returns to the saved
// one.
void weapon_selection::back_pressed() {
  gameObject().SetActive(false);
  SetActive(back_panel, true);
  PlayClickSound(world());
}

void weapon_selection::show_total_coins() { show_values::ShowAll(world()); }

void weapon_selection::set_game_data_values() {
  select(current_weapon);
  auto& prefs = world().prefs();
  game_data* data = game_data::Instance(world());
  // Stats are looked up by weapon number, and one never saved reads as 0. These are copies: a
  // later change in the saves reaches game_data when this runs again.
  data->ist_clip_size = prefs.GetInt(keys::WeaponStat(current_weapon, keys::kStatClipsize), 0);
  data->ist_damage = prefs.GetInt(keys::WeaponStat(current_weapon, keys::kStatDamage), 0);
  data->zoom = prefs.GetInt(keys::WeaponStat(current_weapon, keys::kStatZoom), 0);
}

}  // namespace ws
