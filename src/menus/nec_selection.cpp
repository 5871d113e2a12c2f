/*
 * Turns the presses on the coin-pack panel into messages to the ads object, which is looked up by
 * tag on first need and then remembered. Prices and coin amounts come from two lists and are
 * written to the labels when assign_values is called. The panel that opens this one passes itself
 * through set_prev_panel, and ok_pressed goes back to it.
 */
#include "menus/nec_selection.h"

#include <fmt/format.h>

#include "audio/play_fx.h"
#include "startup/DebugLog.h"

namespace ws {

void nec_selection::Register(Ops<nec_selection>& ops) {
  // Messages find their method by these strings: the item store sends "set_prev_panel", so a
  // string changed here must change at its senders too.
  ops.add("buy_coins_pack_one", &nec_selection::buy_coins_pack_one)
      .add("buy_coins_pack_two", &nec_selection::buy_coins_pack_two)
      .add("buy_coins_pack_three", &nec_selection::buy_coins_pack_three)
      .add("buy_coins_pack_fourth", &nec_selection::buy_coins_pack_fourth)
      .add("buy_coins_pack_fifth", &nec_selection::buy_coins_pack_fifth)
      .add("remove_ads", &nec_selection::remove_ads)
      .add("assign_values", &nec_selection::assign_values)
      .add("set_prev_panel", &nec_selection::set_prev_panel)
      .add("ok_pressed", &nec_selection::ok_pressed);
  ops.field("coins_count", &nec_selection::coins_count)
      .field("buy_prices", &nec_selection::buy_prices)
      .field("pack_coins_text_fields", &nec_selection::pack_coins_text_fields)
      .field("pack_price_text_fields", &nec_selection::pack_price_text_fields)
      .field("prev_panel", &nec_selection::prev_panel)
      .field("ads_obj", &nec_selection::ads_obj);
}

void nec_selection::OnEnable() { world().Trace("panel_shown", {{"name", gameObject().name}}); }

void nec_selection::Start() { ads(); }

// Searches again on each call until an object is found, and can still return null, so every caller
// that uses the result tests it.
GameObject* nec_selection::ads() {
  if (!ads_obj)
    if (GameObject* found = world().FindWithTag("ads_obj")) ads_obj = *found;
  return ads_obj.get();
}

void nec_selection::buy_coins_pack(int pack, const char* log_line) {
  DebugLog(world(), log_line);
  GameObject* target = ads();
  if (!target) return;
  // The ads object learns which panel is asking before the request itself arrives; pack 3 then
  // sends "buy_cash_pack_3".
  target->SendMessage("get_callback_gameobject", gameObject().ref());
  target->SendMessage(fmt::format("buy_cash_pack_{}", pack));
}

void nec_selection::remove_ads() {
  if (GameObject* target = ads()) target->SendMessage("buy_remove_ads");
}

void nec_selection::assign_values() {
  // The shorter list sets the end: with five labels and three counts, the last two labels keep
  // their text.
  for (size_t i = 0; i < pack_coins_text_fields.size() && i < coins_count.size(); ++i)
    if (Text* t = pack_coins_text_fields[i].get()) t->text = std::to_string(coins_count[i]);
  for (size_t i = 0; i < pack_price_text_fields.size() && i < buy_prices.size(); ++i)
    if (Text* t = pack_price_text_fields[i].get()) t->text = buy_prices[i];
  if (GameObject* target = ads()) target->SendMessage("get_values_of_coins");
}

void nec_selection::set_prev_panel(ObjectRef panel) { prev_panel = panel; }

void nec_selection::ok_pressed() {
  if (GameObject* back = prev_panel.get()) back->SetActive(true);
  gameObject().SetActive(false);
  PlayClickSound(world());
}

}  // namespace ws
