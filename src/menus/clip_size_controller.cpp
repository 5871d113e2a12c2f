/*
 * Shows one weapon's saved clip-size level and the price of the next one. Awake saves the initial
 * level if none is stored, and each enabling redraws the blips, button and label from the saves.
 * Nothing here changes a level once it is stored.
 */
#include "menus/clip_size_controller.h"

#include <fmt/format.h>

#include "menus/ShopHelpers.h"
#include "platform/ui/Widgets.h"
#include "startup/SavedKeys.h"

namespace ws {

void clip_size_controller::Register(Ops<clip_size_controller>& ops) {
  ops.field("weapon_number", &clip_size_controller::weapon_number)
      .field("initial_value", &clip_size_controller::initial_value)
      .field("final_value", &clip_size_controller::final_value)
      .field("upgrade_price_text", &clip_size_controller::upgrade_price_text)
      .field("upgrade_btn", &clip_size_controller::upgrade_btn)
      .field("blips", &clip_size_controller::blips)
      .field("upgrade_prices", &clip_size_controller::upgrade_prices)
      .field("weapon_name", &clip_size_controller::weapon_name);
}

std::string clip_size_controller::key() const { return keys::WeaponStat(weapon_number, keys::kStatClipsize); }

void clip_size_controller::Awake() {
  weapon_name = std::to_string(weapon_number);
  keys::SetIntIfAbsent(world().prefs(), key(), initial_value);
}

void clip_size_controller::OnEnable() {
  const int level = world().prefs().GetInt(key());
  // At level 2, blips 1 and 2 are on and the later ones off.
  for (size_t i = 1; i < blips.size(); ++i) SetActive(blips[i], static_cast<int>(i) <= level);
  Text* label = upgrade_price_text.get();
  const bool more = level < final_value;
  const int next = level + 1;
  // Being below the final level is not enough: at level 2 with only entries 0 to 2, there is no
  // entry 3, so the button is hidden and the label emptied.
  const bool priced = more && next >= 0 && static_cast<size_t>(next) < upgrade_prices.size();
  if (more && !priced)
    world().log().Warning(fmt::format("clip_size_controller: weapon {} clipsize: upgrade_prices has no price for level {}",
                                      weapon_number, next));
  SetActive(upgrade_btn, priced);
  if (label) label->text = priced ? std::to_string(upgrade_prices[next]) : std::string();
}

}  // namespace ws
