/*
 * Drives one shop upgrade bar through the saved preferences and checks what it shows, saves and
 * reports. The tests build a BarRig, whose object stays inactive while coins, levels and prices
 * are put in place; Open() then activates it and the bar reads them. Presses go to
 * upgrade_pressed, and the outcome is read back from the keys weapon_2_damage and total_coins, the
 * label, the picture's fill, the buy button and the recorded events. Wherever a purchase is
 * refused, level and coins must stay as they were.
 */
#include <gtest/gtest.h>

#include "menus/ShopFixture.h"
#include "menus/inventory.h"
#include "platform/ui/Widgets.h"

namespace ws::test {
namespace {

// One upgrade bar of weapon 2's damage with its label, buy button and bar picture.
struct BarRig : ShopWorld {
  GameObject* obj = nullptr;
  inventory* bar = nullptr;
  Text* label = nullptr;
  Image* picture = nullptr;
  GameObject* button = nullptr;
  ShopEars* short_panel = nullptr;

  // Prices are indexed by the level being bought, so entries 0 and 1 are only fillers: with the
  // default list level 2 costs 50 and level 3 costs 80.
  explicit BarRig(std::vector<int> prices = {0, 0, 50, 80}) {
    obj = &world.CreateObject("DamageBar");
    // The bar does its first work on activation, so it has to stay inactive until its fields are
    // filled and the test has saved its coins.
    obj->SetActive(false);
    bar = &obj->AddComponent<inventory>();
    bar->inventory_name = "damage";
    bar->weapon_number = 2;
    bar->upgrade_prices = std::move(prices);
    label = &world.CreateObject("Price", obj).AddComponent<Text>();
    picture = &world.CreateObject("Bar", obj).AddComponent<Image>();
    button = &world.CreateObject("Buy", obj);
    short_panel = &Panel("NotEnoughCoins");
    bar->upgrade_price_text = label;
    bar->bar_image = picture;
    bar->upgrade_btn = *button;
    bar->not_enough_coinobj = short_panel->gameObject();
  }
  void Open() { obj->SetActive(true); }
  // The default of -1 tells a key that was never written from a saved level 0.
  int Level() { return world.prefs().GetInt("weapon_2_damage", -1); }
  int Coins() { return world.prefs().GetInt("total_coins", -1); }
};

TEST(inventory, ABarWithTheDefaultsClimbsFromLevelOneToUpgraded) {
  BarRig rig;
  rig.world.prefs().SetInt("total_coins", 130);
  rig.Open();
  EXPECT_EQ(rig.bar->weapon_name, "weapon_2_damage");
  // Fill is a fifth per level and the label is the price of the next one. The 130 coins run out
  // exactly: 130 - 50 = 80, then 80 - 80 = 0.
  struct Step {
    int level;
    float fill;
    const char* label;
    bool button;
    int coins;
  } steps[] = {{1, 0.2f, "50", true, 130}, {2, 0.4f, "80", true, 80}, {3, 0.6f, "UPGRADED", false, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.level);
    EXPECT_EQ(rig.Level(), s.level);
    EXPECT_FLOAT_EQ(rig.picture->fillAmount, s.fill);
    EXPECT_EQ(rig.label->text, s.label);
    EXPECT_EQ(rig.button->activeSelf(), s.button);
    EXPECT_EQ(rig.Coins(), s.coins);
    if (s.button) rig.obj->SendMessage("upgrade_pressed");
  }
  auto bought = rig.Events("upgrade_bought");
  ASSERT_EQ(bought.size(), 2u);
  EXPECT_EQ(bought[1]["weapon"], 2);
  EXPECT_EQ(bought[1]["stat"], "damage");
  EXPECT_EQ(bought[1]["level"], 3);
  EXPECT_EQ(bought[1]["price"], 80);
  EXPECT_EQ(rig.camera->Count("Click"), 0u) << "the bar's button makes no click of its own";
  // At the top a press (from the console, say) reads "UPGRADED": no price, nothing bought.
  rig.world.prefs().SetInt("total_coins", 1000);
  rig.bar->upgrade_pressed();
  EXPECT_EQ(rig.Level(), 3);
  EXPECT_EQ(rig.Coins(), 1000);
}

TEST(inventory, ThePriceExactlyBuysAndOneShortOnlyShowsTheCoinPanel) {
  for (auto [coins, bought] : {std::pair{50, true}, std::pair{49, false}}) {
    SCOPED_TRACE(coins);
    BarRig rig;
    rig.world.prefs().SetInt("total_coins", coins);
    rig.Open();
    rig.bar->upgrade_pressed();
    EXPECT_EQ(rig.Level(), bought ? 2 : 1);
    EXPECT_EQ(rig.Coins(), bought ? 0 : coins);
    EXPECT_EQ(rig.short_panel->gameObject().activeSelf(), !bought);
    EXPECT_TRUE(rig.obj->activeSelf()) << "the bar stays where it is";
  }
}

TEST(inventory, ABadLabelOrAShortPriceListBuysNothingWithOneWarningNamingWeaponAndStat) {
  // The press takes the price from the label's text, so overwriting the label is enough to spoil
  // it. 4294967346 is 2^32 + 50, which would pass for a price of 50 if it wrapped to 32 bits.
  struct Case {
    const char* name;
    std::vector<int> prices;
    const char* label;  // written over the shown price; null keeps it
  } cases[] = {
      {"letters", {0, 0, 50, 80}, "50 coins"},
      {"empty", {0, 0, 50, 80}, ""},
      {"negative", {0, 0, 50, 80}, "-50"},
      {"too large", {0, 0, 50, 80}, "4294967346"},
      {"list too short", {0, 0}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BarRig rig(c.prices);
    // Far more than the price, so a lack of coins cannot be what stops the purchase.
    rig.world.prefs().SetInt("total_coins", 500);
    rig.Open();
    // Opening with the short list logs a warning of its own; clearing here leaves only the one
    // from the press to count.
    rig.world.log().Clear();
    if (c.label) rig.label->text = c.label;
    auto before = rig.world.prefs().List();
    rig.bar->upgrade_pressed();
    EXPECT_EQ(rig.world.prefs().List(), before);
    ASSERT_EQ(rig.Warnings(), 1u);
    const std::string& text = rig.world.log().entries().back().text;
    EXPECT_NE(text.find("weapon 2 damage"), std::string::npos) << text;
    EXPECT_FALSE(rig.short_panel->gameObject().activeSelf());
    EXPECT_TRUE(rig.Events("upgrade_bought").empty());
  }
}

TEST(inventory, AnUpgradeTheDiskRefusesKeepsLevelAndCoins) {
  BarRig rig;
  rig.world.prefs().SetInt("total_coins", 60);
  rig.Open();
  // Broken only after Open(), so that start level 1 is already saved and can be expected below.
  rig.store->broken = true;
  rig.world.log().Clear();
  rig.bar->upgrade_pressed();
  EXPECT_EQ(rig.Level(), 1);
  EXPECT_EQ(rig.Coins(), 60);
  EXPECT_EQ(rig.label->text, "50");
  EXPECT_TRUE(rig.world.log().Contains(
      LogLevel::Warning, "inventory: weapon 2 damage: the purchase could not be saved; nothing is bought"));
  EXPECT_FALSE(rig.short_panel->gameObject().activeSelf());
  EXPECT_TRUE(rig.Events("upgrade_bought").empty());
}

TEST(inventory, AShortPriceListHidesTheBuyButtonAndSaysWhichBar) {
  BarRig rig({0, 0});
  rig.Open();
  EXPECT_FALSE(rig.button->activeSelf());
  EXPECT_EQ(rig.label->text, "");
  EXPECT_TRUE(rig.world.log().Contains(LogLevel::Warning,
                                       "inventory: weapon 2 damage: upgrade_prices has no price for level 2"));
}

TEST(inventory, TheStartLevelIsWrittenOnlyWhenAbsent) {
  // A saved 0 must survive: only a missing key, given here as -1, is filled with 1.
  for (auto [saved, level] : {std::pair{-1, 1}, std::pair{3, 3}, std::pair{0, 0}}) {
    BarRig rig;
    if (saved >= 0) rig.world.prefs().SetInt("weapon_2_damage", saved);
    rig.Open();
    EXPECT_EQ(rig.Level(), level) << saved;
  }
}

}  // namespace
}  // namespace ws::test
