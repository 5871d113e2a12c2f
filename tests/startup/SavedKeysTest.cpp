#include "startup/SavedKeys.h"

#include <gtest/gtest.h>

#include <set>

namespace ws::test {
namespace {

TEST(SavedKeys, TableIsUniqueAndClearOfThePlatformsKeys) {
  std::set<std::string> seen;
  for (auto& k : keys::FixedKeys()) {
    std::string name = k.name;
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(seen.insert(name).second) << "listed twice: " << name;
    EXPECT_NE(name.rfind(keys::kPlatformPrefix, 0), 0u) << name;
  }
  // Composed keys of every form, with the numbers the game reaches.
  for (int n : {0, 1, 9, 12, 100}) {
    for (auto& name : {keys::WeaponsUnlocked(n), keys::LevelWeapon(n), keys::VideoAds(n),
                       keys::WeaponStat(n, keys::kStatDamage), keys::LevelFailCount(n), keys::RandomPanels(n)}) {
      EXPECT_NE(name.rfind(keys::kPlatformPrefix, 0), 0u) << name;
      EXPECT_FALSE(seen.count(name)) << "composed key equals a fixed one: " << name;
    }
  }
  // The shooter kit reads one key of its own that the game never writes.
  EXPECT_FALSE(seen.count("Game Type"));
}

TEST(SavedKeys, ComposedKeysUsePlainDecimals) {
  struct Case {
    std::string got, want;
  };
  for (auto& c : {Case{keys::WeaponsUnlocked(12), "weapons_unlocked_12"}, Case{keys::VideoAds(12), "12VideoAds"},
                  Case{keys::LevelWeapon(4), "4weapon"}, Case{keys::WeaponStat(3, "clipsize"), "weapon_3_clipsize"},
                  Case{keys::WeaponStat(10, keys::kStatZoom), "weapon_10_zoom"},
                  Case{keys::LevelFailCount(5), "level_no_5_fail_count"}, Case{keys::RandomPanels(2), "RandomPanels2"}})
    EXPECT_EQ(c.got, c.want);
}

TEST(SavedKeys, WriteIfAbsentNeverOverwrites) {
  MemoryStore s;
  EXPECT_TRUE(keys::SetIntIfAbsent(s, "i", 5));
  EXPECT_TRUE(keys::SetFloatIfAbsent(s, "f", 0.5f));
  EXPECT_TRUE(keys::SetStringIfAbsent(s, "s", "a"));
  s.SetInt("zero", 0);  // a stored 0 is a value, not an absence
  EXPECT_FALSE(keys::SetIntIfAbsent(s, "zero", 9));
  EXPECT_FALSE(keys::SetIntIfAbsent(s, "i", 6));
  EXPECT_FALSE(keys::SetFloatIfAbsent(s, "f", 1.5f));
  EXPECT_FALSE(keys::SetStringIfAbsent(s, "s", "b"));
  EXPECT_EQ(s.GetInt("zero"), 0);
  EXPECT_EQ(s.GetInt("i"), 5);
  EXPECT_FLOAT_EQ(s.GetFloat("f"), 0.5f);
  EXPECT_EQ(s.GetString("s"), "a");
}

TEST(SavedKeys, SpendingNeverMakesTheBalanceNegative) {
  struct Case {
    std::optional<int> balance;  // empty: the key is absent
    int price;
    bool spent;
    std::optional<int> after;
  };
  for (auto c : {Case{100, 40, true, 60}, Case{40, 40, true, 0}, Case{39, 40, false, 39},
                 Case{std::nullopt, 1, false, std::nullopt}, Case{std::nullopt, 0, true, 0},
                 Case{10, -5, false, 10}}) {
    SCOPED_TRACE(::testing::Message() << c.balance.value_or(-1) << " - " << c.price);
    MemoryStore s;
    if (c.balance) s.SetInt("total_coins", *c.balance);
    EXPECT_EQ(keys::SpendCoins(s, c.price), c.spent);
    EXPECT_EQ(s.HasKey("total_coins"), c.after.has_value());
    if (c.after) {
      EXPECT_EQ(s.GetInt("total_coins"), *c.after);
    }
  }
}

// A store whose disk refuses every write from the moment `broken` is set.
class FailingStore : public MemoryStore {
 public:
  bool broken = false;

 protected:
  std::string Persist(const std::vector<PrefWrite>&) override { return broken ? "disk full" : ""; }
};

TEST(SavedKeys, APurchaseLandsWithWhatItBuysOrNotAtAll) {
  FailingStore s;
  s.SetInt("total_coins", 100);
  EXPECT_TRUE(keys::SpendCoins(s, 40, {{keys::WeaponsUnlocked(3), 1}, {keys::kWeaponSel1, 3}}));
  EXPECT_EQ(s.GetInt("total_coins"), 60);
  EXPECT_EQ(s.GetInt(keys::WeaponsUnlocked(3)), 1);
  EXPECT_EQ(s.GetInt(keys::kWeaponSel1), 3);

  // A spend the disk does not take is no spend: the balance and the goods stay as they were.
  s.broken = true;
  std::vector<std::string> errors;
  s.onError = [&](const std::string& m) { errors.push_back(m); };
  EXPECT_FALSE(keys::SpendCoins(s, 10, {{keys::kAirStrikeCount, 5}}));
  EXPECT_FALSE(keys::SpendCoins(s, 10));
  EXPECT_EQ(s.GetInt("total_coins"), 60);
  EXPECT_FALSE(s.HasKey(keys::kAirStrikeCount));
  EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
}  // namespace ws::test
