/*
 * Spends battle items against the counts in the saved preferences, with the fields here as copies
 * for display. Awake writes missing counts and Start then reads them, finds the interface and
 * shows them. Both uses go through spend_saved, which reads the saved count again before it
 * subtracts, and then redraw the item buttons.
 */
#include "level/store_item_controller.h"

#include "hud/InGameGUI.h"
#include "startup/SavedKeys.h"

namespace ws {

void store_item_controller::Register(Ops<store_item_controller>& ops) {
  ops.add("set_player_prefs", &store_item_controller::set_player_prefs)
      .add("calculate_variable_values", &store_item_controller::calculate_variable_values)
      .add("set_gui_values", &store_item_controller::set_gui_values)
      .add("bombard_enemies", &store_item_controller::bombard_enemies)
      .add("consume_air_strike", &store_item_controller::consume_air_strike)
      .add("use_medic_kit", &store_item_controller::use_medic_kit);
  ops.field("player", &store_item_controller::player)
      .field("gui_script", &store_item_controller::gui_script)
      .field("air_strike_count", &store_item_controller::air_strike_count)
      .field("medic_pack_count", &store_item_controller::medic_pack_count)
      .field("shield_count", &store_item_controller::shield_count)
      .field("jet", &store_item_controller::jet);
}

void store_item_controller::Awake() { set_player_prefs(); }

void store_item_controller::Start() {
  calculate_variable_values();
  // The interface is looked up after the counts are read, so calculate_variable_values may find
  // none to update; the set_gui_values call below shows them.
  if (GameObject* g = world().FindWithTag("ingamegui")) gui_script = g->GetComponent<InGameGUI>();
  set_gui_values();
  if (GameObject* p = world().FindWithTag("Player")) player = *p;
}

void store_item_controller::set_player_prefs() {
  auto& prefs = world().prefs();
  // A count already saved is left as it is, so entering a level does not refill spent items.
  keys::SetIntIfAbsent(prefs, keys::kAirStrikeCount, keys::defaults::kItemCountInLevel);
  keys::SetIntIfAbsent(prefs, keys::kMedicPackCount, keys::defaults::kItemCountInLevel);
  keys::SetIntIfAbsent(prefs, keys::kShieldCount, keys::defaults::kShieldCount);
}

void store_item_controller::calculate_variable_values() {
  const auto& prefs = world().prefs();
  air_strike_count = prefs.GetInt(keys::kAirStrikeCount);
  medic_pack_count = prefs.GetInt(keys::kMedicPackCount);
  shield_count = prefs.GetInt(keys::kShieldCount);
  if (gui_script) set_gui_values();
}

void store_item_controller::set_gui_values() {
  if (InGameGUI* gui = gui_script.get()) gui->set_items_gui_values(air_strike_count, medic_pack_count, shield_count);
}

bool store_item_controller::spend_saved(const char* key, int& count) {
  auto& prefs = world().prefs();
  // Overwrites whatever the caller held: with 1 shown and 3 saved, count becomes 3, then 2, and 2
  // is saved. With 0 saved it returns false and writes nothing.
  count = prefs.GetInt(key);
  if (count <= 0) return false;
  --count;
  prefs.SetInt(key, count);
  return true;
}

void store_item_controller::bombard_enemies() {
  // The saved count decides: the one shown may be out of date either way.
  air_strike_count = world().prefs().GetInt(keys::kAirStrikeCount);
  if (air_strike_count <= 0) {
    set_gui_values();
    return;
  }
  Vector3 target;
  if (GameObject* p = world().FindWithTag("Player"))
    target = p->transform().position();
  else if (GameObject* cam = world().MainCamera())
    target = cam->transform().position();
  if (jet) {
    // The copy starts at the offset and is turned to face the target: for a target at (5, 0, 3) it
    // starts at (-5, -2, 3).
    GameObject& copy = world().Instantiate(jet, target + kJetOffset);
    copy.transform().LookAt(target);
  }
  // The check above only read the count; the subtraction happens here.
  consume_air_strike();
}

void store_item_controller::consume_air_strike() {
  if (spend_saved(keys::kAirStrikeCount, air_strike_count))
    world().Trace("item_used", {{"item", "air_strike"}, {"left", air_strike_count}});
  set_gui_values();
}

void store_item_controller::use_medic_kit() {
  GameObject* body = player.get();
  // Leaves before spending, so no kit is used up when there is no player to heal.
  if (!body) return;
  if (spend_saved(keys::kMedicPackCount, medic_pack_count)) {
    body->SendMessage("use_medic_kit");
    world().Trace("item_used", {{"item", "medic_kit"}, {"left", medic_pack_count}});
  }
  set_gui_values();
}

}  // namespace ws
