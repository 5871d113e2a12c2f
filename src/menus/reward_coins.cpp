/*
 * Takes the place of the active menu panels when enabled and gives one of them back when closed.
 * prev_panel carries the choice from OnEnable to ok_pressed, and a set_prev_panel call in between
 * overrides it.
 */
#include "audio/play_fx.h"
#include "menus/reward_coins.h"

namespace ws {

void reward_coins::Register(Ops<reward_coins>& ops) {
  ops.add("set_prev_panel", &reward_coins::set_prev_panel)
      .add("ok_pressed", &reward_coins::ok_pressed)
      .add("Show_Banner", &reward_coins::Show_Banner)
      .add("Hide_Banner", &reward_coins::Hide_Banner);
  ops.field("main_menu_panel", &reward_coins::main_menu_panel)
      .field("setting_menu_panel", &reward_coins::setting_menu_panel)
      .field("level_selection_panel", &reward_coins::level_selection_panel)
      .field("character_Selection", &reward_coins::character_Selection)
      .field("nec_panel", &reward_coins::nec_panel)
      .field("prev_panel", &reward_coins::prev_panel)
      .field("ads_obj", &reward_coins::ads_obj);
}

// The last shown of the four, in this order, is the one the panel returns to.
void reward_coins::OnEnable() {
  if (GameObject* ads = world().FindWithTag("ads_obj")) ads_obj = *ads;
  for (ObjectRef* panel : {&main_menu_panel, &setting_menu_panel, &level_selection_panel, &character_Selection}) {
    GameObject* p = panel->get();
    // With the main and level selection panels both active, both are hidden but only level
    // selection returns. With none active, prev_panel keeps its earlier value.
    if (!p || !p->activeSelf()) continue;
    prev_panel = *panel;
    p->SetActive(false);
  }
  world().Trace("panel_shown", {{"name", gameObject().name}});
}

void reward_coins::set_prev_panel(ObjectRef panel) { prev_panel = panel; }

// An empty prev_panel is allowed: the panel then just closes.
void reward_coins::ok_pressed() {
  gameObject().SetActive(false);
  if (GameObject* back = prev_panel.get()) back->SetActive(true);
  PlayClickSound(world());
}

}  // namespace ws
