/*
 * Runs the item store on top of the saved coins and item counts. Enabling shows the opening tab
 * and rereads the saves. A purchase checks the saved balance, then writes price and goods together
 * and refreshes the totals, or opens the coin store when the balance is too low. The totals held
 * here are copies for display, and the saves decide. is_game_play, set in Start, separates menu
 * from level: it governs the freezing of time, the refresh of the level's items and where the play
 * button leads.
 */
#include "menus/store_selection.h"

#include <climits>
#include <string>

#include <fmt/format.h>

#include "audio/play_fx.h"
#include "hud/show_values.h"
#include "level/GameManager.h"
#include "level/store_item_controller.h"
#include "menus/purchase_meta.h"
#include "startup/SavedKeys.h"
#include "startup/loading_text.h"

namespace ws {

namespace {


// Shows entry `shown` of the list and hides the rest; an index outside the list hides all.
void show_only(const std::vector<ObjectRef>& list, int shown) {
  // Everything goes off before one entry goes on, so no earlier choice has to be remembered. With
  // three entries, 1 leaves only the second on, while 3 or -1 leaves none.
  for (const ObjectRef& o : list) SetActive(o, false);
  if (shown >= 0 && static_cast<size_t>(shown) < list.size()) SetActive(list[shown], true);
}

// A pack added to a count edited up to the top stops there rather than wrapping round.
int added(int count, int n) { return count > INT_MAX - n ? INT_MAX : count + n; }

}  // namespace

void store_selection::Register(Ops<store_selection>& ops) {
  ops.add("buy_medic_pack", &store_selection::buy_medic_pack)
      .add("buy_air_strike_pack", &store_selection::buy_air_strike_pack)
      .add("buy_armour_pack", &store_selection::buy_armour_pack)
      .add("panel_active_click", &store_selection::panel_active_click)
      .add("button_active_click", &store_selection::button_active_click)
      .add("play_btn_pressed", &store_selection::play_btn_pressed)
      .add("back_pressed", &store_selection::back_pressed)
      .add("set_prev_panel", &store_selection::set_prev_panel)
      .add("prev_panel_rec", &store_selection::prev_panel_rec)
      .add("get_count_of_items", &store_selection::get_count_of_items)
      .add("Hide_Banner", &store_selection::Hide_Banner);
  ops.field("nec_panel", &store_selection::nec_panel)
      .field("loading_panel", &store_selection::loading_panel)
      .field("is_game_play", &store_selection::is_game_play)
      .field("total_coins", &store_selection::total_coins)
      .field("total_medi_pack", &store_selection::total_medi_pack)
      .field("total_air_strike_pack", &store_selection::total_air_strike_pack)
      .field("highlight_btn", &store_selection::highlight_btn)
      .field("active_panel", &store_selection::active_panel)
      .field("highlight_panel", &store_selection::highlight_panel)
      .field("prev_panel", &store_selection::prev_panel)
      .field("prev_panel_for_header", &store_selection::prev_panel_for_header)
      .field("active_panel_no", &store_selection::active_panel_no);
}

// The very first enabling comes before Start, while is_game_play is still false: the level
// freezes from Start on.
void store_selection::OnEnable() {
  show_opening_tab();
  get_count_of_items();
  if (is_game_play) world().SetTimeScale(0);
  world().Trace("panel_shown", {{"name", gameObject().name}});
}

void store_selection::Start() {
  show_opening_tab();
  // An object tagged Player marks the scene as a level. The flag has to be set before the two
  // steps below, since both the item refresh and the freeze depend on it.
  is_game_play = world().FindWithTag("Player") != nullptr;
  get_count_of_items();
  if (is_game_play) world().SetTimeScale(0);
}

// play_btn_pressed and back_pressed do not touch the time scale themselves; they hide the panel
// and rely on this to set time running again.
void store_selection::OnDisable() { world().SetTimeScale(1); }

// Tab and item clicks never write active_panel_no, so each opening starts from the same entry in
// all three lists, whatever was selected last time.
void store_selection::show_opening_tab() {
  show_only(highlight_btn, active_panel_no);
  show_only(active_panel, active_panel_no);
  show_only(highlight_panel, active_panel_no);
}

// Brings the cached totals in line with the saves, then has the coin and item displays follow.
// Call it after any change to the saved counts; in a level, the item controller also recalculates
// its values here.
void store_selection::get_count_of_items() {
  const auto& prefs = world().prefs();
  total_coins = prefs.GetInt(keys::kTotalCoins, keys::defaults::kCoinsRead);
  total_medi_pack = prefs.GetInt(keys::kMedicPackCount);
  total_air_strike_pack = prefs.GetInt(keys::kAirStrikeCount);
  show_values::ShowAll(world());
  if (is_game_play)
    if (auto* items = world().FindObjectOfType<store_item_controller>()) items->calculate_variable_values();
}

void store_selection::open_coin_store() {
  // This panel stays active beneath the coin store, so a level remains frozen meanwhile. Passing
  // itself as the previous panel is what makes the coin store's ok_pressed lead back here.
  if (GameObject* coins = nec_panel.get()) {
    coins->SetActive(true);
    coins->SendMessage("set_prev_panel", gameObject().ref(), false);
  }
}

void store_selection::buy_medic_pack(ObjectRef button) {
  buy_items(button, "medic_kit", keys::kMedicPackCount, total_medi_pack);
}

void store_selection::buy_air_strike_pack(ObjectRef button) {
  buy_items(button, "air_strike", keys::kAirStrikeCount, total_air_strike_pack);
}

// Coins and count are both read from the saves at the moment of purchase, so nothing paid or
// earned since the last refresh is lost.
void store_selection::buy_items(ObjectRef button, const char* item, const char* key, int& cached) {
  // A button reference that is empty and a button without a purchase_meta end the same way: a
  // warning, with no coins spent and no click sound.
  const purchase_meta* meta = button.get() ? button.get()->GetComponent<purchase_meta>() : nullptr;
  if (!meta) {
    world().log().Warning(fmt::format("item store: the {} button has no purchase_meta; nothing bought", item));
    return;
  }
  auto& prefs = world().prefs();
  total_coins = prefs.GetInt(keys::kTotalCoins, keys::defaults::kCoinsRead);
  // A balance equal to the price is enough: 500 coins buy a 500-coin pack, while 499 open the coin
  // store.
  if (total_coins < meta->price) {
    open_coin_store();
  } else {
    // A saved count of 3 and a pack of 5 give 8. The new count is worked out first because
    // SpendCoins stores the finished value, not an increase.
    const int count = added(prefs.GetInt(key), meta->number_of_items);
    // Coins and items land in one write: never the one without the other.
    if (keys::SpendCoins(prefs, meta->price, {{key, count}})) {
      cached = count;
      world().Trace("item_bought", {{"item", item}, {"pack", meta->number_of_items}, {"price", meta->price}});
    } else {
      world().log().Error(fmt::format("item store: the {} pack at {} coins was not saved", item, meta->price));
    }
    // Runs after a failed write as well, so the totals shown are again those in the saves.
    get_count_of_items();
  }
  PlayClickSound(world());
}

// Armour is a state rather than a count: the purchase stores fixed values for two keys, and
// number_of_items goes only into the trace. That is why it does not go through buy_items, which
// adds to a saved count.
void store_selection::buy_armour_pack(ObjectRef button) {
  const purchase_meta* meta = button.get() ? button.get()->GetComponent<purchase_meta>() : nullptr;
  if (!meta) {
    world().log().Warning("item store: the armour button has no purchase_meta; nothing bought");
    return;
  }
  auto& prefs = world().prefs();
  // The saved balance, not the one of the last refresh: a coin pack may have paid since.
  total_coins = prefs.GetInt(keys::kTotalCoins, keys::defaults::kCoinsRead);
  if (total_coins < meta->price) {
    open_coin_store();
  } else {
    if (keys::SpendCoins(prefs, meta->price, {{keys::kArmourSelected, 0}, {keys::kArmourEquipped, 1}})) {
      world().Trace("item_bought", {{"item", "armour"}, {"pack", meta->number_of_items}, {"price", meta->price}});
    } else {
      world().log().Error(fmt::format("item store: the armour at {} coins was not saved", meta->price));
    }
    get_count_of_items();
  }
  PlayClickSound(world());
}

// A tab moves its button highlight and its content together; the item highlight is left to
// button_active_click.
void store_selection::panel_active_click(int tab) {
  show_only(highlight_btn, tab);
  show_only(active_panel, tab);
  PlayClickSound(world());
}

void store_selection::button_active_click(int item) {
  show_only(highlight_panel, item);
  PlayClickSound(world());
}

// There are three ways on: from the menu the level scene is loaded, after the end of a level the
// loading panel gets "start_loading_loaded", and in a running level the previous panel returns and
// play resumes.
void store_selection::play_btn_pressed() {
  if (!is_game_play) {
    if (GameObject* loading = loading_panel.get()) {
      loading->SetActive(true);
      loading->SendMessage("start_loading", std::string(kLevelScene));
    }
    // The store closes even when no loading panel is set.
    gameObject().SetActive(false);
  } else if (auto* manager = world().FindObjectOfType<GameManager>(); manager && manager->game_end_called) {
    gameObject().SetActive(false);
    if (GameObject* loading = loading_panel.get()) {
      loading->SetActive(true);
      loading->SendMessage("start_loading_loaded");
    }
  } else {
    // Also reached when the level has no GameManager, as the test above needs both a manager and
    // its game_end_called.
    SetActive(prev_panel, true);
    gameObject().SetActive(false);
  }
  PlayClickSound(world());
}

void store_selection::back_pressed() {
  SetActive(prev_panel, true);
  gameObject().SetActive(false);
  PlayClickSound(world());
}

void store_selection::set_prev_panel(ObjectRef panel) { prev_panel = panel; }

void store_selection::prev_panel_rec(ObjectRef panel) { prev_panel_for_header = panel; }

}  // namespace ws
