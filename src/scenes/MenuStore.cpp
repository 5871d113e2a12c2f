/*
 * Builds the item store, for the menu or for a level, and the coin-pack store it opens when coins
 * run short. ItemStorePanel does the shared work: header counters, tabs, then a page of pack
 * buttons per item, all tied to one store_selection. BuildItemStore and BuildLevelItemStore differ
 * in the panel's name and parent, and each links its store to the "CoinStore" under that same
 * parent.
 */
#include "scenes/MenuStore.h"

#include <string>

#include <fmt/format.h>

#include "ads/CoinPacks.h"
#include "hud/show_values.h"
#include "menus/ItemPacks.h"
#include "menus/nec_selection.h"
#include "menus/purchase_meta.h"
#include "menus/store_selection.h"
#include "platform/Binding.h"
#include "scenes/LoadingPanel.h"

namespace ws {

namespace {

using namespace scene_ui;

// Indexed by tab, like kTabCaptions, kTabs, kPages and the StoreItem values, so all must keep one
// order: tab 1 is "AirStrikeTab", "AirStrikePage" and "buy_air_strike_pack".
constexpr const char* kBuyOps[] = {"buy_medic_pack", "buy_air_strike_pack", "buy_armour_pack"};
constexpr const char* kTabCaptions[] = {"Medic kits", "Air strikes", "Armour"};
constexpr const char* kCoinPackOps[] = {"buy_coins_pack_one", "buy_coins_pack_two", "buy_coins_pack_three",
                                        "buy_coins_pack_fourth", "buy_coins_pack_fifth"};

void Count(World& world, std::string name, GameObject& parent, value_type type) {
  Text& label = ValueLabel(world, std::move(name), &parent, "0");
  auto& counter = label.gameObject().AddComponent<show_values>();
  counter.type = type;
  counter.text = label;
}

// Looks at direct children only, so a store of the same name under another parent is not taken for
// this one. The first match wins; null when there is none.
GameObject* ChildNamed(GameObject& parent, std::string_view name) {
  for (size_t i = 0; i < parent.childCount(); ++i)
    if (parent.child(i)->name == name) return parent.child(i);
  return nullptr;
}

// One tab's page: a buy button per pack of the item, in the content's order.
void Page(World& world, GameObject& store_obj, store_selection& store, int tab, const ItemPacks& content) {
  const auto item = static_cast<StoreItem>(tab);
  GameObject& page = Element(world, menu_store::kPages[tab], &store_obj);
  store.active_panel.push_back(page);
  GameObject& frame = Picture(world, "Frame", &page).gameObject();
  store.highlight_panel.push_back(frame);
  int n = 0;
  for (const ItemPack& pack : content.Of(item)) {
    GameObject& button = Element(world, fmt::format("Pack{}", ++n), &page);
    button.AddComponent<Image>().color = kButtonColor;  // dressed with the button plate
    auto& b = button.AddComponent<Button>();
    // The handler is given the button's own object, which also carries the purchase_meta with the
    // pack's size and price. Keep both on the same object.
    b.onClick.persistent.push_back(Binding::Make(store, kBuyOps[tab], ObjectRef(button)));
    ValueLabel(world, "Size", &button, fmt::format("x{}", pack.size));
    auto& meta = button.AddComponent<purchase_meta>();
    meta.number_of_items = pack.size;
    meta.price = pack.price;
    meta.text_label = ValueLabel(world, "Price", &button, std::to_string(pack.price));
  }
}

GameObject& ItemStorePanel(World& world, GameObject& parent, const char* name) {
  const ItemPacks& content = world.service<ItemPackSource>().Get(world.log());
  GameObject& panel = Element(world, name, &parent);
  // Hidden before store_selection is added, so the store is never on display while half built.
  panel.SetActive(false);
  Picture(world, "Background", &panel);
  auto& store = panel.AddComponent<store_selection>();
  if (GameObject* loading = world.Find("LoadingPanel")) store.loading_panel = *loading;

  GameObject& header = Element(world, "Header", &panel);
  Count(world, "Coins", header, value_type::coins);
  Count(world, "MedicKits", header, value_type::medic);
  Count(world, "AirStrikes", header, value_type::airstrike);

  GameObject& tabs = Element(world, "Tabs", &panel);
  for (int tab = 0; tab < kStoreItemCount; ++tab) {
    // The constants are paths from the panel, but the tab is made under "Tabs" already:
    // "Tabs/MedicTab" loses its first 5 characters and becomes "MedicTab".
    const std::string tab_name = std::string(menu_store::kTabs[tab]).substr(std::string("Tabs/").size());
    Button& b = BoundButton(world, tab_name, &tabs, kTabCaptions[tab], store, "panel_active_click", tab);
    store.highlight_btn.push_back(Picture(world, "Highlight", &b.gameObject()).gameObject());
  }
  // Pages are added in the tabs' order, so one index finds a tab's highlight, its page and its
  // frame in store_selection's lists.
  for (int tab = 0; tab < kStoreItemCount; ++tab) Page(world, panel, store, tab, content);

  BoundButton(world, menu_store::kBackButton, &panel, "Back", store, "back_pressed");
  BoundButton(world, menu_store::kPlayButton, &panel, "Play", store, "play_btn_pressed");
  return panel;
}

}  // namespace

GameObject& BuildCoinStore(World& world, GameObject& canvas) {
  // A second call returns the store as first built, without reading the content again.
  if (GameObject* built = ChildNamed(canvas, menu_store::kCoinStore)) return *built;
  const CoinPacks& content = world.service<CoinPackSource>().Get(world.log());
  GameObject& panel = Element(world, menu_store::kCoinStore, &canvas);
  panel.SetActive(false);
  Picture(world, "Background", &panel);
  auto& store = panel.AddComponent<nec_selection>();
  Count(world, "Balance", panel, value_type::coins);
  // Packs count from 1 and the lists from 0. A refused pack still fills its slot: without pack 3,
  // index 2 holds 0 coins and an empty price, and pack 4 stays at index 3. The count must not
  // exceed the entries of kCoinPackOps.
  for (int n = 1; n <= kCoinPackCount; ++n) {
    const CoinPack* pack = content.Pack(n);
    store.coins_count.push_back(pack ? pack->coins : 0);
    store.buy_prices.push_back(pack ? pack->price : "");
    Button& b = BoundButton(world, fmt::format("Pack{}", n), &panel, "", store, kCoinPackOps[n - 1]);
    store.pack_coins_text_fields.push_back(ValueLabel(world, "Coins", &b.gameObject(), pack ? std::to_string(pack->coins) : ""));
    store.pack_price_text_fields.push_back(ValueLabel(world, "Price", &b.gameObject(), pack ? pack->price : ""));
    // A pack the content refused is not offered at all.
    if (!pack) b.gameObject().SetActive(false);
  }
  BoundButton(world, menu_store::kRemoveAdsButton, &panel, "Remove ads", store, "remove_ads");
  BoundButton(world, menu_store::kOkButton, &panel, "OK", store, "ok_pressed");
  return panel;
}

// The coin-pack store opens over the item store, so it comes after it among the children
// (unless the scene built it first).
GameObject& BuildItemStore(World& world, GameObject& canvas) {
  GameObject& store = ItemStorePanel(world, canvas, menu_store::kItemStore);
  // The component is there to be dereferenced because ItemStorePanel has just added it.
  store.GetComponent<store_selection>()->nec_panel = BuildCoinStore(world, canvas);
  return store;
}

// The coin store is sought under `gui_obj`, so the level's item store opens the one beside it.
GameObject& BuildLevelItemStore(World& world, GameObject& gui_obj) {
  GameObject& store = ItemStorePanel(world, gui_obj, menu_store::kLevelItemStore);
  store.GetComponent<store_selection>()->nec_panel = BuildCoinStore(world, gui_obj);
  return store;
}

}  // namespace ws
