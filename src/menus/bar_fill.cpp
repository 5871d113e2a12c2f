#include "menus/bar_fill.h"

#include "menus/ShopHelpers.h"
#include "menus/game_data.h"
#include "platform/ui/Widgets.h"
#include "startup/SavedKeys.h"

namespace ws {

void bar_fill::Register(Ops<bar_fill>& ops) {
  ops.field("inventory_name", &bar_fill::inventory_name)
      .field("weapon_number", &bar_fill::weapon_number)
      .field("initial_value", &bar_fill::initial_value)
      .field("final_value", &bar_fill::final_value)
      .field("bar_image", &bar_fill::bar_image)
      .field("weapon_name", &bar_fill::weapon_name);
}

void bar_fill::Awake() {
  weapon_name = keys::WeaponStat(weapon_number, inventory_name);
  keys::SetIntIfAbsent(world().prefs(), weapon_name, initial_value);
}

void bar_fill::OnEnable() {
  const int level = world().prefs().GetInt(weapon_name);
  // Whatever stat this bar shows, the clip size handed to the level takes its level: the
  // selection panel's enabling sets all three from the saves again right after.
  game_data::Instance(world())->ist_clip_size = level;
  if (Image* bar = bar_image.get()) bar->set_fillAmount(level * shop::kFillPerLevel);
}

}  // namespace ws
