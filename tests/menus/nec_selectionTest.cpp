/*
 * Checks the coin store with listening objects that record the messages they receive. CoinStoreRig
 * puts a camera, an optional ads object and the store into a world and runs one step, after which
 * the tests call the store's buttons. Purchases and price requests go out as messages to the
 * object tagged ads_obj, labels are filled from the store's own lists, and ok_pressed returns to
 * the panel given through set_prev_panel.
 */
#include <gtest/gtest.h>

#include "MenuRig.h"
#include "menus/nec_selection.h"
#include "platform/ui/Widgets.h"
#include "startup/LogController.h"

namespace ws::test {
namespace {

struct CoinStoreRig {
  World world;
  Listener* camera = nullptr;
  Listener* ads = nullptr;
  GameObject* panel = nullptr;
  nec_selection* store = nullptr;
  explicit CoinStoreRig(bool with_ads = true) {
    world.BeginBuild();
    camera = &ListeningObject(world, "Main Camera", "MainCamera");
    if (with_ads) ads = &ListeningObject(world, "Ads", "ads_obj");
    panel = &world.CreateObject("CoinStore");
    store = &panel->AddComponent<nec_selection>();
    world.EndBuild();
    world.Step();
  }
};

TEST(nec_selection, EachPackButtonNamesTheStoreToCallBackThenAsksForItsPack) {
  using Handler = void (nec_selection::*)();
  // Entry n - 1 belongs to pack n. The log lines use words such as "pack fourth", while the
  // messages use digits such as buy_cash_pack_4.
  const Handler buttons[] = {&nec_selection::buy_coins_pack_one, &nec_selection::buy_coins_pack_two,
                             &nec_selection::buy_coins_pack_three, &nec_selection::buy_coins_pack_fourth,
                             &nec_selection::buy_coins_pack_fifth};
  const char* lines[] = {"pack one", "pack two", "pack three", "pack fourth", "pack fifth"};
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    CoinStoreRig rig;
    // A static switch outside the rig, so the test sets it rather than rely on its current value.
    LogController::can_show_logs = true;
    (rig.store->*buttons[n - 1])();
    // The order matters: the ads object has to know whom to call back before it is asked for the
    // pack.
    EXPECT_EQ(rig.ads->heard,
              (std::vector<std::string>{"get_callback_gameobject", "buy_cash_pack_" + std::to_string(n)}));
    EXPECT_EQ(rig.ads->last_object.get(), rig.panel);
    EXPECT_TRUE(rig.camera->heard.empty()) << "no click";
    EXPECT_TRUE(rig.world.log().Contains(LogLevel::Debug, lines[n - 1]));
  }
  CoinStoreRig rig;
  rig.store->remove_ads();
  EXPECT_EQ(rig.ads->heard, std::vector<std::string>{"buy_remove_ads"});
}

TEST(nec_selection, WithoutAnAdsObjectNothingIsAskedUntilOneTurnsUp) {
  CoinStoreRig rig(false);
  rig.store->buy_coins_pack_two();
  rig.store->remove_ads();
  rig.store->assign_values();
  EXPECT_EQ(rig.world.log().Count(LogLevel::Error), 0u);
  // Created after the store has started, so the message below can arrive only if the store looks
  // for the ads object again.
  Listener& late = ListeningObject(rig.world, "Ads", "ads_obj");
  rig.store->buy_coins_pack_three();
  EXPECT_EQ(late.heard, (std::vector<std::string>{"get_callback_gameobject", "buy_cash_pack_3"}));
}

TEST(nec_selection, AssignValuesFillsAsManyLabelsAsItHasThenAsksForThePrices) {
  CoinStoreRig rig;
  // The lists differ in length both ways: three counts for two labels, and two prices for three
  // labels. Filling stops at the shorter one, so the third price label keeps "old".
  rig.store->coins_count = {1000, 2500, 6000};
  rig.store->buy_prices = {"$0.99", "$1.99"};
  std::vector<Text*> coins, prices;
  for (int i = 0; i < 3; ++i) {
    coins.push_back(&rig.world.CreateObject("Coins").AddComponent<Text>());
    prices.push_back(&rig.world.CreateObject("Price").AddComponent<Text>());
    prices.back()->text = "old";
  }
  for (int i = 0; i < 2; ++i) rig.store->pack_coins_text_fields.push_back(*coins[i]);
  for (int i = 0; i < 3; ++i) rig.store->pack_price_text_fields.push_back(*prices[i]);
  rig.store->assign_values();
  EXPECT_EQ(coins[0]->text, "1000");
  EXPECT_EQ(coins[1]->text, "2500");
  EXPECT_EQ(coins[2]->text, "");
  EXPECT_EQ(prices[1]->text, "$1.99");
  EXPECT_EQ(prices[2]->text, "old");
  EXPECT_EQ(rig.ads->heard, std::vector<std::string>{"get_values_of_coins"});
}

TEST(nec_selection, OkReturnsToThePanelThatOpenedIt) {
  CoinStoreRig rig;
  GameObject& shop = rig.world.CreateObject("Shop");
  shop.SetActive(false);
  rig.panel->SendMessage("set_prev_panel", shop.ref());
  rig.store->ok_pressed();
  EXPECT_TRUE(shop.activeSelf());
  EXPECT_FALSE(rig.panel->activeSelf());
  EXPECT_EQ(rig.camera->heard, std::vector<std::string>{"Click"});

  CoinStoreRig alone;
  alone.store->ok_pressed();  // nothing to return to: it only closes
  EXPECT_FALSE(alone.panel->activeSelf());
}

}  // namespace
}  // namespace ws::test
