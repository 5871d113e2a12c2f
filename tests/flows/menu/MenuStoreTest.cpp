/*
 * Builds the item store and the coin store directly into an empty world, without loading a scene,
 * and compares them with packs made up by the test. The packs are handed to the world's content
 * sources first, because the builders read them while creating the pages. The loading panel also
 * comes before the stores, since the item store keeps a reference to it. The test then checks the
 * panels' links, the data on each pack button and the binding of every button.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "ads/CoinPacks.h"
#include "menus/ItemPacks.h"
#include "menus/nec_selection.h"
#include "menus/purchase_meta.h"
#include "menus/store_selection.h"
#include "platform/Binding.h"
#include "scenes/LoadingPanel.h"
#include "scenes/MenuStore.h"

namespace ws::test {
namespace {

// Every button under `o` is bound to an operation that exists.
void ExpectBound(GameObject& o, const std::string& path) {
  if (auto* b = o.GetComponent<Button>()) {
    // The assertion leaves only this call, so the rest of the tree is still walked; just the
    // children of the failing button are skipped.
    ASSERT_FALSE(b->onClick.persistent.empty()) << path;
    for (auto& binding : b->onClick.persistent) EXPECT_TRUE(binding.valid()) << path;
  }
  for (size_t i = 0; i < o.childCount(); ++i) ExpectBound(*o.child(i), path + "/" + o.child(i)->name);
}

TEST(MenuStore, TheStoresCarryTheContentsPacksAndEveryButtonIsBound) {
  World world;
  ItemPacks items;
  // The armour pack stands between two medic packs on purpose. Packs are numbered within their own
  // page, so the third entry must become Pack2 of the medic page.
  items.packs = {{StoreItem::medic_kit, 3, 150}, {StoreItem::armour, 1, 600}, {StoreItem::medic_kit, 8, 300}};
  world.service<ItemPackSource>().Set(items);
  CoinPacks coins;
  // Pack n gives n * 100 coins at the price "$n", so pack 3 is 300 coins for "$3". Pack 4 alone
  // has its last field false, which makes it the refused one.
  for (int n = 1; n <= kCoinPackCount; ++n) coins.packs[n - 1] = {n * 100, fmt::format("${}", n), n != 4};
  world.service<CoinPackSource>().Set(coins);

  GameObject& loading = BuildLoadingPanel(world);
  GameObject& canvas = scene_ui::Element(world, "Canvas", nullptr);
  GameObject& store_obj = BuildItemStore(world, canvas);
  GameObject& coin_obj = BuildCoinStore(world, canvas);
  EXPECT_EQ(canvas.childCount(), 2u) << "the coin-pack store is built once";
  EXPECT_FALSE(store_obj.activeSelf());
  EXPECT_FALSE(coin_obj.activeSelf());
  ExpectBound(store_obj, "ItemStore");
  ExpectBound(coin_obj, "CoinStore");

  auto& store = *store_obj.GetComponent<store_selection>();
  EXPECT_EQ(store.nec_panel.get(), &coin_obj);
  EXPECT_EQ(store.loading_panel.get(), &loading);
  EXPECT_EQ(store.highlight_btn.size(), 3u);
  EXPECT_EQ(store.active_panel.size(), 3u);
  EXPECT_EQ(store.highlight_panel.size(), 3u);

  struct Pack {
    const char* path;
    int size, price;
  };
  for (const Pack& p : {Pack{"Canvas/ItemStore/MedicPage/Pack1", 3, 150}, Pack{"Canvas/ItemStore/MedicPage/Pack2", 8, 300},
                        Pack{"Canvas/ItemStore/ArmourPage/Pack1", 1, 600}}) {
    GameObject* button = world.Find(p.path);
    ASSERT_NE(button, nullptr) << p.path;
    auto* meta = button->GetComponent<purchase_meta>();
    ASSERT_NE(meta, nullptr) << p.path;
    EXPECT_EQ(meta->number_of_items, p.size);
    EXPECT_EQ(meta->price, p.price);
    auto& binding = button->GetComponent<Button>()->onClick.persistent.at(0);
    // The page decides which operation a pack is bound to, so a medic pack wired to the armour
    // purchase fails here.
    EXPECT_EQ(binding.name(), std::string(p.path).find("Medic") != std::string::npos ? "buy_medic_pack" : "buy_armour_pack");
  }
  EXPECT_EQ(world.Find("Canvas/ItemStore/MedicPage/Pack3"), nullptr);
  EXPECT_EQ(world.Find("Canvas/ItemStore/AirStrikePage")->childCount(), 1u) << "only its frame";

  auto& nec = *coin_obj.GetComponent<nec_selection>();
  // The refused pack keeps its place with 0 coins instead of 400, so the packs after it do not
  // move up.
  EXPECT_EQ(nec.coins_count, (std::vector<int>{100, 200, 300, 0, 500}));
  EXPECT_EQ(nec.pack_price_text_fields.size(), 5u);
  // These lists start at 0, so index 2 is pack 3.
  EXPECT_EQ(nec.pack_price_text_fields[2]->text, "$3");
  EXPECT_FALSE(world.Find("Canvas/CoinStore/Pack4")->activeSelf()) << "a refused pack is not offered";
  EXPECT_TRUE(world.Find("Canvas/CoinStore/Pack5")->activeSelf());
}

}  // namespace
}  // namespace ws::test
