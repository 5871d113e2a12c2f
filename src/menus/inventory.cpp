/*
 * Shows and sells the levels of one weapon stat. Awake builds the saved key and stores the initial
 * level if there is none; each enabling calls fill_bar, which draws the saved level and works out
 * the next one. upgrade_pressed relies on that result: it sells next_invent_no at the price on the
 * label, then calls fill_bar again. The saves hold the level, and the widgets are redrawn from
 * them.
 */
#include "menus/inventory.h"

#include <fmt/format.h>

#include "hud/show_values.h"
#include "menus/ShopHelpers.h"
#include "menus/weapons_upgrade.h"
#include "platform/ui/Widgets.h"
#include "startup/SavedKeys.h"

namespace ws {

namespace {
constexpr const char* kUpgraded = "UPGRADED";

// The upgrade panel the bar sits on, if any.
GameObject* UpgradePanelOf(GameObject& bar) {
  // The search starts at the bar's own object and goes up through its parents.
  for (GameObject* o = &bar; o; o = o->parent())
    if (o->GetComponent<weapons_upgrade>()) return o;
  return nullptr;
}
}  // namespace

void inventory::Register(Ops<inventory>& ops) {
  ops.add("upgrade_pressed", &inventory::upgrade_pressed)
      .add("fill_bar", &inventory::fill_bar)
      .add("show_total_coins", &inventory::show_total_coins)
      .add("set_player_prefs", &inventory::set_player_prefs);
  ops.field("inventory_name", &inventory::inventory_name)
      .field("weapon_number", &inventory::weapon_number)
      .field("initial_value", &inventory::initial_value)
      .field("final_value", &inventory::final_value)
      .field("upgrade_price_text", &inventory::upgrade_price_text)
      .field("upgrade_btn", &inventory::upgrade_btn)
      .field("not_enough_coinobj", &inventory::not_enough_coinobj)
      .field("bar_image", &inventory::bar_image)
      .field("upgrade_prices", &inventory::upgrade_prices)
      .field("weapon_name", &inventory::weapon_name)
      .field("next_invent_no", &inventory::next_invent_no);
}

void inventory::Awake() {
  // The key must exist before set_player_prefs and fill_bar use it.
  weapon_name = keys::WeaponStat(weapon_number, inventory_name);
  set_player_prefs();
}

void inventory::OnEnable() { fill_bar(); }

// A level already saved is kept, so bought upgrades are not reset.
void inventory::set_player_prefs() { keys::SetIntIfAbsent(world().prefs(), weapon_name, initial_value); }

// Only logs the reason; the caller has to return by itself.
void inventory::refuse(const std::string& why) {
  world().log().Warning(fmt::format("inventory: weapon {} {}: {}; nothing is bought", weapon_number, inventory_name, why));
}

// At level 2 with a final level of 3, the bar fills to 0.4, next_invent_no becomes 3 and the label
// shows upgrade_prices[3].
void inventory::fill_bar() {
  const int level = world().prefs().GetInt(weapon_name);
  if (Image* bar = bar_image.get()) bar->set_fillAmount(level * shop::kFillPerLevel);
  Text* label = upgrade_price_text.get();
  if (level < final_value) {
    next_invent_no = level + 1;
    if (next_invent_no >= 0 && static_cast<size_t>(next_invent_no) < upgrade_prices.size()) {
      if (label) label->text = std::to_string(upgrade_prices[next_invent_no]);
    } else {
      // A scene whose price list stops short: the next level cannot be sold.
      if (label) label->text.clear();
      SetActive(upgrade_btn, false);
      world().log().Warning(fmt::format("inventory: weapon {} {}: upgrade_prices has no price for level {}",
                                        weapon_number, inventory_name, next_invent_no));
    }
  } else {
    SetActive(upgrade_btn, false);
    if (label) label->text = kUpgraded;
    // A press at the final level buys nothing, because the label's "UPGRADED" does not parse as a
    // price.
    next_invent_no = level;
  }
}

void inventory::upgrade_pressed() {
  auto& prefs = world().prefs();
  // Tested before the cast, as a negative level has no entry in the list.
  if (next_invent_no < 0 || static_cast<size_t>(next_invent_no) >= upgrade_prices.size()) {
    refuse(fmt::format("upgrade_prices has no price for level {}", next_invent_no));
    return;
  }
  const Text* label = upgrade_price_text.get();
  // A missing label gives an empty text, which is refused below as no price.
  const std::string text = label ? label->text : std::string();
  const std::optional<int> price = shop::ParsePriceLabel(text);
  if (!price) {
    refuse(fmt::format("the price label \"{}\" is not a whole number of coins", text));
    return;
  }
  const int coins = prefs.GetInt(keys::kTotalCoins, keys::defaults::kCoinsRead);
  // Having exactly the price is enough: 250 coins buy a 250-coin level.
  if (coins < *price) {
    // The coin store is told to come back here: left to itself it returns wherever it was
    // last opened from (the main menu, say) and would show that panel over this one.
    if (GameObject* store = not_enough_coinobj.get()) {
      store->SetActive(true);
      // If the bar sits on no upgrade panel, the store is sent an empty reference.
      GameObject* back = UpgradePanelOf(gameObject());
      store->SendMessage("set_prev_panel", back ? ObjectRef(*back) : ObjectRef(), false);
    }
    return;
  }
  // The coins and the new level go to the saves together or not at all.
  if (!keys::SpendCoins(prefs, *price, {{weapon_name, next_invent_no}})) {
    refuse("the purchase could not be saved");
    return;
  }
  // Reached only once the purchase is saved, so refused presses leave no such trace.
  world().Trace("upgrade_bought",
                {{"weapon", weapon_number}, {"stat", inventory_name}, {"level", next_invent_no}, {"price", *price}});
  // Moves next_invent_no on as well: after level 2 is bought it becomes 3, ready for another
  // press.
  fill_bar();
  show_total_coins();
}

void inventory::show_total_coins() { show_values::ShowAll(world()); }

}  // namespace ws
