// The career bot's shopping, on the shipped price list: the next weapon when it is affordable,
// else the cheapest next upgrade of the weapon in hand, until nothing more is.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Balance.h"
#include "startup/SavedKeys.h"

namespace ws {
namespace {

TEST(CareerShop, BuysTheNextWeaponElseTheCheapestUpgradeUntilNothingIsAffordable) {
  const WeaponsContent shop = LoadWeaponsContent(WAVESTRIKE_CONTENT_DIR "/weapons.json");
  ASSERT_TRUE(shop.errors.empty());
  struct Case {
    const char* what;
    int coins;
    std::vector<std::pair<std::string, int>> saved;  // what the save holds beforehand
    std::vector<std::string> bought;
    int left;
    int in_hand;
  };
  const Case cases[] = {
      {"too poor for anything", 99, {}, {}, 99, 1},
      {"the rifle's cheapest bar first", 120, {}, {"Rifle zoom 2"}, 20, 1},
      {"a weapon before any upgrade, and then put in hand", 600, {}, {"Shotgun"}, 100, 2},
      {"upgrades of the weapon in hand, cheapest each time",
       1000,
       {{"weapons_unlocked_2", 1}, {"weapon_sel_1", 2}},
       {"Shotgun zoom 2", "Shotgun clipsize 2", "Shotgun damage 2"},
       325,
       2},
      {"full bars buy nothing more",
       300,
       {{"weapon_1_zoom", 3}, {"weapon_1_clipsize", 3}, {"weapon_1_damage", 3}},
       {},
       300,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryStore prefs;
    prefs.SetInt(keys::kTotalCoins, c.coins);
    for (const auto& [key, value] : c.saved) prefs.SetInt(key, value);
    std::vector<std::string> bought;
    int paid = 0;
    for (const Bought& b : CareerShop(prefs, shop)) {
      bought.push_back(b.good);
      paid += b.price;
    }
    EXPECT_EQ(bought, c.bought);
    EXPECT_EQ(prefs.GetInt(keys::kTotalCoins), c.left);
    EXPECT_EQ(paid, c.coins - c.left);
    EXPECT_EQ(prefs.GetInt(keys::kWeaponSel1, 1), c.in_hand);
  }
  // What was bought is in the save, as the shop's own buttons leave it.
  MemoryStore prefs;
  prefs.SetInt(keys::kTotalCoins, 620);
  CareerShop(prefs, shop);
  EXPECT_EQ(prefs.GetInt(keys::WeaponsUnlocked(2)), 1);
  EXPECT_EQ(prefs.GetInt(keys::WeaponStat(2, "zoom"), 1), 1);  // 120 left: less than its 150
}

}  // namespace
}  // namespace ws
