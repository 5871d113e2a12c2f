/*
 * Runs the item store inside a small built world and checks what it leaves behind in the saves,
 * the panels, the camera's messages and the recorded events. StoreRig wires one store to its tabs,
 * pages, frames and buy buttons; a test writes the starting saves, calls Open so that the store
 * reads them, sets a pack and price, and then buys. The store keeps its own copies of the coin and
 * item counts beside the saves, so several tests compare the two. The remaining tests follow tab
 * switching, the frozen game clock and the three outcomes of the play button.
 */
#include <gtest/gtest.h>

#include <climits>

#include "MenuRig.h"
#include "level/GameManager.h"
#include "menus/nec_selection.h"
#include "menus/purchase_meta.h"
#include "menus/store_selection.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

// The values double as indices into the rig's buttons and into the tests' arrays of event names
// and save keys, so a new item has to be added to those in the same order.
enum Item { kMedic = 0, kAirStrike = 1, kArmour = 2 };

// A store on which any write that touches one key fails, as on a full disk.
class RefusingStore : public MemoryStore {
 public:
  std::string refused;

 protected:
  // Text means failure and an empty string success. One refused key fails the whole batch, so
  // coins written together with the goods are turned down with them.
  std::string Persist(const std::vector<PrefWrite>& writes) override {
    for (const PrefWrite& w : writes)
      if (w.key == refused) return "disk full";
    return {};
  }
};

WorldOptions With(std::unique_ptr<SettingsStore> saves) {
  WorldOptions o;
  o.store = std::move(saves);
  return o;
}

// An item store with three tabs, one buy button per item, the coin-pack store it opens, the
// loading panel and the camera; in a level, also a player and the level's GameManager.
struct StoreRig {
  // Declared first, so it is built before the trace that attaches to it and destroyed after it.
  // The raw pointers below point at objects created in this world and must not be used once the
  // rig is gone.
  World world;
  Trace trace;
  Listener* camera = nullptr;
  Listener* loading = nullptr;
  GameObject* prev = nullptr;
  GameObject* coin_store = nullptr;
  GameObject* item_store = nullptr;
  store_selection* store = nullptr;
  GameManager* manager = nullptr;
  std::vector<GameObject*> tabs, pages, frames, buttons;

  explicit StoreRig(bool in_level = false, int opening_tab = 0, std::unique_ptr<SettingsStore> saves = nullptr)
      : world(With(std::move(saves))) {
    // Attached before anything is created, so that no event of the build or of the first opening
    // is missed.
    trace.Attach(world);
    world.BeginBuild();
    camera = &ListeningObject(world, "Main Camera", "MainCamera");
    loading = &ListeningObject(world, "LoadingPanel");
    // Hidden from the start, so that finding it active later proves that the play button showed
    // it.
    loading->gameObject().SetActive(false);
    // These two objects are what sets a level apart from the menu here: with them the store
    // reports is_game_play as true, without them as false.
    if (in_level) {
      world.CreateObject("Player").set_tag("Player");
      manager = &world.CreateObject("InGameGUI").AddComponent<GameManager>();
    }
    prev = &world.CreateObject("Prev");
    prev->SetActive(false);
    coin_store = &world.CreateObject("CoinStore");
    coin_store->AddComponent<nec_selection>();
    coin_store->SetActive(false);
    item_store = &world.CreateObject("ItemStore");
    // Hidden before the component is added, so that its references and opening tab are all set by
    // the time Open shows it.
    item_store->SetActive(false);
    store = &item_store->AddComponent<store_selection>();
    store->nec_panel = *coin_store;
    store->loading_panel = loading->gameObject();
    store->prev_panel = *prev;
    store->active_panel_no = opening_tab;
    for (int i = 0; i < 3; ++i) {
      tabs.push_back(&world.CreateObject("Highlight", item_store));
      pages.push_back(&world.CreateObject("Page", item_store));
      // Frames are children of the pages but are switched separately. The tests read activeSelf,
      // which ignores the parent, so a frame can count as shown while its page is hidden.
      frames.push_back(&world.CreateObject("Frame", pages.back()));
      buttons.push_back(&world.CreateObject("Buy", pages.back()));
      buttons.back()->AddComponent<purchase_meta>();
      // The three lists run in parallel: entry i of each belongs to tab i.
      store->highlight_btn.push_back(*tabs.back());
      store->active_panel.push_back(*pages.back());
      store->highlight_panel.push_back(*frames.back());
    }
    world.EndBuild();
  }
  // Write the starting saves before calling this, as the store takes its counts from them when it
  // opens.
  void Open() {
    item_store->SetActive(true);
    world.Step();
  }
  purchase_meta& Meta(Item item, int pack, int price) {
    auto& m = *buttons[item]->GetComponent<purchase_meta>();
    m.number_of_items = pack;
    m.price = price;
    return m;
  }
  void Buy(Item item) {
    ObjectRef b = *buttons[item];
    switch (item) {
      case kMedic: store->buy_medic_pack(b); break;
      case kAirStrike: store->buy_air_strike_pack(b); break;
      case kArmour: store->buy_armour_pack(b); break;
    }
  }
  // The default of -1 tells a key that was never written from one that holds 0, which matters for
  // kArmourSelected, where 0 is what a purchase writes.
  int Pref(const char* key) { return world.prefs().GetInt(key, -1); }
};

TEST(store_selection, APackSellsWhenTheCoinsCoverItAndOpensTheCoinStoreOtherwise) {
  struct Case {
    Item item;
    int coins, price, pack;
    bool bought;
  };
  // The pairs sit on either side of the price: 150 coins for a price of 150 sell and leave 0,
  // while 149 do not. The 1000 coin case leaves 850 and shows that the price is taken, not the
  // whole balance.
  const Case cases[] = {
      {kMedic, 150, 150, 3, true},       {kMedic, 149, 150, 3, false},    {kMedic, 1000, 150, 3, true},
      {kAirStrike, 200, 200, 2, true},   {kAirStrike, 199, 200, 2, false},
      {kArmour, 600, 600, 1, true},      {kArmour, 599, 600, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item << " coins " << c.coins << " price " << c.price);
    StoreRig rig;
    auto& prefs = rig.world.prefs();
    prefs.SetInt(keys::kTotalCoins, c.coins);
    prefs.SetInt(keys::kMedicPackCount, 2);
    prefs.SetInt(keys::kAirStrikeCount, 4);
    rig.Open();
    rig.Meta(c.item, c.pack, c.price);
    // Counted after opening, so that only messages caused by the purchase itself are compared.
    const size_t clicks = rig.camera->heard.size();
    rig.Buy(c.item);

    EXPECT_EQ(rig.camera->heard.size(), clicks + 1) << "one click either way";
    EXPECT_TRUE(rig.item_store->activeSelf()) << "the item store stays behind";
    EXPECT_EQ(rig.Pref(keys::kTotalCoins), c.bought ? c.coins - c.price : c.coins);
    EXPECT_EQ(rig.store->total_coins, rig.Pref(keys::kTotalCoins));
    // A bought medic pack of 3 makes 2 + 3 = 5; every other case has to leave the 2 alone, which
    // catches a purchase that pays out the wrong item.
    EXPECT_EQ(rig.Pref(keys::kMedicPackCount), 2 + (c.bought && c.item == kMedic ? c.pack : 0));
    EXPECT_EQ(rig.Pref(keys::kAirStrikeCount), 4 + (c.bought && c.item == kAirStrike ? c.pack : 0));
    EXPECT_EQ(rig.store->total_medi_pack, rig.Pref(keys::kMedicPackCount));
    EXPECT_EQ(rig.store->total_air_strike_pack, rig.Pref(keys::kAirStrikeCount));
    const bool armour = c.bought && c.item == kArmour;
    // Armour is no count: buying it writes 0 to one key and 1 to the other, and without that
    // purchase neither key exists.
    EXPECT_EQ(rig.Pref(keys::kArmourSelected), armour ? 0 : -1);
    EXPECT_EQ(rig.Pref(keys::kArmourEquipped), armour ? 1 : -1);

    EXPECT_EQ(rig.coin_store->activeSelf(), !c.bought);
    if (!c.bought) {
      // The coin store has to know the item store as its previous panel to be able to lead back to
      // it.
      EXPECT_EQ(rig.coin_store->GetComponent<nec_selection>()->prev_panel.get(), rig.item_store);
    }
    auto bought = rig.trace.Named("item_bought");
    // An ASSERT, because the lines below index the first event and must not run on an empty list.
    ASSERT_EQ(bought.size(), c.bought ? 1u : 0u);
    if (c.bought) {
      const char* names[] = {"medic_kit", "air_strike", "armour"};
      EXPECT_EQ(bought[0]["item"], names[c.item]);
      EXPECT_EQ(bought[0]["pack"], c.pack);
      EXPECT_EQ(bought[0]["price"], c.price);
    }
  }
}

// The coin-pack store opens over the item store; what it pays must not be overwritten by the
// next purchase, which would go by the balance of the last refresh.
TEST(store_selection, CoinsPaidWhileTheStoreIsOpenCountForTheNextPurchase) {
  for (Item item : {kArmour, kMedic}) {
    SCOPED_TRACE(item);
    StoreRig rig;
    auto& prefs = rig.world.prefs();
    prefs.SetInt(keys::kTotalCoins, 700);
    prefs.SetInt(keys::kMedicPackCount, 1);
    rig.Open();
    ASSERT_EQ(rig.store->total_coins, 700);
    prefs.SetInt(keys::kTotalCoins, 1700);  // a coin pack of 1000 went through
    prefs.SetInt(keys::kMedicPackCount, 6);  // and a rewarded video paid 5 kits
    rig.Meta(item, 3, 600);
    rig.Buy(item);
    // 1700 - 600 = 1100. Working from the 700 seen at opening would leave 100 and lose the coin
    // pack.
    EXPECT_EQ(rig.Pref(keys::kTotalCoins), 1100);
    // Kits follow the same rule: 6 + 3 = 9, where the count seen at opening would give 1 + 3 = 4.
    EXPECT_EQ(rig.Pref(keys::kMedicPackCount), item == kMedic ? 9 : 6);

    // Short by the cache, covered by the saves.
    prefs.SetInt(keys::kTotalCoins, 600);
    // Brings the store's own counts up to 600 coins before the saves change once more, so that the
    // two differ when Buy runs.
    rig.store->get_count_of_items();
    prefs.SetInt(keys::kTotalCoins, 1200);
    rig.Buy(item);
    EXPECT_EQ(rig.Pref(keys::kTotalCoins), 600);
    EXPECT_FALSE(rig.coin_store->activeSelf());
  }
}

TEST(store_selection, APurchaseThatCannotBeSavedChangesNeitherCoinsNorItems) {
  for (Item item : {kMedic, kAirStrike, kArmour}) {
    SCOPED_TRACE(item);
    auto saves = std::make_unique<RefusingStore>();
    // Ownership moves into the world on the next line; this pointer stays usable for as long as
    // the rig lives.
    RefusingStore* disk = saves.get();
    StoreRig rig(false, 0, std::move(saves));
    rig.world.prefs().SetInt(keys::kTotalCoins, 500);
    rig.world.prefs().SetInt(keys::kMedicPackCount, 1);
    rig.world.prefs().SetInt(keys::kAirStrikeCount, 1);
    rig.Open();
    rig.Meta(item, 3, 200);
    // In Item order. Refusal is switched on only after the starting counts are written, since
    // those use the same keys.
    const char* goods[] = {keys::kMedicPackCount, keys::kAirStrikeCount, keys::kArmourEquipped};
    disk->refused = goods[item];  // the coins would save; what they buy would not
    rig.Buy(item);
    EXPECT_EQ(rig.Pref(keys::kTotalCoins), 500);
    EXPECT_EQ(rig.Pref(keys::kMedicPackCount), 1);
    EXPECT_EQ(rig.Pref(keys::kAirStrikeCount), 1);
    EXPECT_EQ(rig.Pref(keys::kArmourEquipped), -1);
    EXPECT_TRUE(rig.trace.Named("item_bought").empty());
    EXPECT_FALSE(rig.coin_store->activeSelf()) << "the coins were there: no coin-pack store";
    EXPECT_GE(rig.world.log().Count(LogLevel::Error), 1u);
    // The store's own copy must not run ahead of the saves either, or it would show coins as spent
    // that are still there.
    EXPECT_EQ(rig.store->total_coins, 500);
  }
}

TEST(store_selection, EditedSavesNeitherWrapTheCountNorSellWithoutMeta) {
  StoreRig rig;
  auto& prefs = rig.world.prefs();
  prefs.SetInt(keys::kTotalCoins, 500);
  // Adding 5 to INT_MAX - 1 would overflow an int. The count stops at INT_MAX instead, and the
  // full price of 100 is still taken: 500 - 100 = 400.
  prefs.SetInt(keys::kAirStrikeCount, INT_MAX - 1);
  rig.Open();
  rig.Meta(kAirStrike, 5, 100);
  rig.Buy(kAirStrike);
  EXPECT_EQ(rig.Pref(keys::kAirStrikeCount), INT_MAX);
  EXPECT_EQ(rig.Pref(keys::kTotalCoins), 400);

  // Neither an object without purchase_meta nor an empty reference gives a price, so each call
  // logs one warning and takes no coins.
  GameObject& bare = rig.world.CreateObject("NoMeta");
  rig.store->buy_medic_pack(bare);
  rig.store->buy_armour_pack(ObjectRef{});
  EXPECT_EQ(rig.Pref(keys::kTotalCoins), 400);
  EXPECT_EQ(rig.world.log().Count(LogLevel::Warning), 2u);
}

TEST(store_selection, TheOpeningTabAndTheTabButtonsShowOneEntryOfEachList) {
  // Returns the indices of all active entries, so one comparison shows both that the right entry
  // is on and that the others are off.
  auto shown = [](const std::vector<GameObject*>& list) {
    std::vector<int> out;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  };
  for (int tab : {0, 1, 2}) {
    SCOPED_TRACE(tab);
    StoreRig rig(false, tab);
    // Starts from a wrong picture, with all pages on and a neighbouring tab lit (for tab 2 that is
    // tab 0), so opening has to hide entries as well as show one.
    for (auto* o : rig.pages) o->SetActive(true);
    rig.tabs[(tab + 1) % 3]->SetActive(true);
    rig.Open();
    EXPECT_EQ(shown(rig.tabs), std::vector<int>{tab});
    EXPECT_EQ(shown(rig.pages), std::vector<int>{tab});
    EXPECT_EQ(shown(rig.frames), std::vector<int>{tab});
  }
  StoreRig rig;
  rig.Open();
  rig.store->panel_active_click(2);
  EXPECT_EQ(shown(rig.tabs), std::vector<int>{2});
  EXPECT_EQ(shown(rig.pages), std::vector<int>{2});
  EXPECT_EQ(shown(rig.frames), std::vector<int>{0}) << "the frames follow button_active_click alone";
  rig.store->button_active_click(1);
  EXPECT_EQ(shown(rig.frames), std::vector<int>{1});
  rig.store->panel_active_click(7);  // a tab the store does not have hides them all
  EXPECT_TRUE(shown(rig.pages).empty());

  // Shown again, it opens on its opening tab.
  rig.item_store->SetActive(false);
  // No Step follows, so the tab has to be set by the activation itself and not by a later frame.
  rig.item_store->SetActive(true);
  EXPECT_EQ(shown(rig.pages), std::vector<int>{0});
  // One event for each time the store was shown; the tab clicks in between add none.
  EXPECT_EQ(rig.trace.Named("panel_shown").size(), 2u);
  EXPECT_EQ(rig.trace.Named("panel_shown")[0]["name"], "ItemStore");
}

TEST(store_selection, InALevelTheStoreFreezesTheGameWhileShown) {
  StoreRig level(true);
  level.Open();
  EXPECT_TRUE(level.store->is_game_play);
  EXPECT_EQ(level.world.timeScale(), 0.0f);
  // Leaving has to restore the clock, or the level would stay frozen behind a closed store.
  level.store->back_pressed();
  EXPECT_EQ(level.world.timeScale(), 1.0f);
  EXPECT_TRUE(level.prev->activeSelf());
  EXPECT_FALSE(level.item_store->activeSelf());
  level.item_store->SetActive(true);
  EXPECT_EQ(level.world.timeScale(), 0.0f) << "frozen again at once when shown again";

  // Without a level there is nothing to freeze, so the time scale stays at 1.
  StoreRig menu;
  menu.Open();
  EXPECT_FALSE(menu.store->is_game_play);
  EXPECT_EQ(menu.world.timeScale(), 1.0f);
}

TEST(store_selection, PlayLoadsTheLevelFromTheMenuRestartsAFinishedLevelAndResumesARunningOne) {
  StoreRig menu;
  menu.Open();
  menu.store->play_btn_pressed();
  EXPECT_TRUE(menu.loading->gameObject().activeSelf());
  EXPECT_EQ(menu.loading->heard, std::vector<std::string>{"start_loading 1"});
  EXPECT_FALSE(menu.item_store->activeSelf());
  EXPECT_FALSE(menu.prev->activeSelf());

  StoreRig finished(true);
  finished.Open();
  // This flag alone separates the restart here from the resume below; the two rigs are otherwise
  // built alike.
  finished.manager->game_end_called = true;
  finished.store->play_btn_pressed();
  EXPECT_EQ(finished.loading->heard, std::vector<std::string>{"start_loading_loaded"});
  EXPECT_FALSE(finished.item_store->activeSelf());
  // The clock has to run again before the restarted level can play, so this path undoes the freeze
  // too.
  EXPECT_EQ(finished.world.timeScale(), 1.0f);

  StoreRig running(true);
  running.Open();
  running.store->play_btn_pressed();
  // Resuming loads nothing: the store hides, the previous panel returns and time runs on.
  EXPECT_TRUE(running.loading->heard.empty());
  EXPECT_TRUE(running.prev->activeSelf());
  EXPECT_FALSE(running.item_store->activeSelf());
  EXPECT_EQ(running.world.timeScale(), 1.0f);
  EXPECT_EQ(running.camera->heard, std::vector<std::string>{"Click"});
}

}  // namespace
}  // namespace ws::test
