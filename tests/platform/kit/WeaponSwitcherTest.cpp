/*
 * Starts a rig of guns with a chosen saved index and checks which gun is held and what the
 * settings contain, first at the start and then after switching. The first Step is what makes the
 * switcher take up a gun, so Guns saves the index and fills the list before it. A gun counts as
 * held when its object is active.
 */
#include <gtest/gtest.h>

#include "platform/SettingsStore.h"
#include "platform/kit/WeaponSwitcher.h"

namespace ws::test {
namespace {

constexpr const char* kWeaponKey = "MyWeapon";

struct Guns {
  World world;
  WeaponSwitcher* switcher = nullptr;
  std::vector<Weapon*> guns;

  // One gun per flag; the flag says whether it is owned in this level.
  explicit Guns(std::vector<bool> owned, std::optional<int> saved) {
    if (saved) world.prefs().SetInt(kWeaponKey, *saved);
    auto& rig = world.CreateObject("Rig");
    switcher = &rig.AddComponent<WeaponSwitcher>();
    switcher->weaponKey = kWeaponKey;
    for (size_t i = 0; i < owned.size(); ++i) {
      auto& g = world.CreateObject("Gun" + std::to_string(i), &rig).AddComponent<Weapon>();
      g.owned = owned[i];
      guns.push_back(&g);
      switcher->weapons.push_back(g);
    }
    world.Step();
  }
  std::vector<bool> Held() const {
    std::vector<bool> out;
    for (auto* g : guns) out.push_back(g->gameObject().activeSelf());
    return out;
  }
};

TEST(WeaponSwitcher, TakesUpTheSavedGunWhenTheLevelStarts) {
  struct Case {
    const char* name;
    std::optional<int> saved;
    int held;
    // The saved index afterwards, which can differ from the gun held: a save of 1 stays 1 while
    // gun 0 is in hand.
    int stored;
  };
  const Case cases[] = {
      {"never saved: gun 0, and 0 is written", std::nullopt, 0, 0},
      {"a saved gun that is owned", 2, 2, 2},
      {"a saved gun this level does not give: the first owned, the save is kept", 1, 0, 1},
      {"a saved index past the list", 9, 0, 9},
  };
  for (const Case& c : cases) {
    Guns g({true, false, true}, c.saved);
    EXPECT_EQ(g.switcher->currentWeapon, c.held) << c.name;
    EXPECT_EQ(g.switcher->CurrentWeapon(), g.guns[c.held]) << c.name;
    std::vector<bool> held(3, false);
    held[c.held] = true;
    EXPECT_EQ(g.Held(), held) << c.name;
    // The default of -1 marks a missing key, so a 0 that was never written cannot pass for a
    // stored one.
    EXPECT_EQ(g.world.prefs().GetInt(kWeaponKey, -1), c.stored) << c.name;
  }
}

TEST(WeaponSwitcher, StepsOverGunsNotOwnedAndStoresEachSwitch) {
  Guns g({true, false, true, true}, 0);
  g.switcher->NextWeapon();
  EXPECT_EQ(g.switcher->currentWeapon, 2);
  EXPECT_EQ(g.world.prefs().GetInt(kWeaponKey, -1), 2);
  // From 2 this call goes to 3 and the next wraps to 0; stepping back from 0 then wraps to 3.
  g.switcher->NextWeapon();
  g.switcher->NextWeapon();  // round to the start
  EXPECT_EQ(g.switcher->currentWeapon, 0);
  g.switcher->PreviousWeapon();
  EXPECT_EQ(g.switcher->currentWeapon, 3);
  EXPECT_EQ(g.world.prefs().GetInt(kWeaponKey, -1), 3);
  EXPECT_EQ(g.Held(), (std::vector<bool>{false, false, false, true}));

  Guns single({true, false}, 0);
  // 7 is neither gun's index, so even writing the current 0 again would show.
  single.world.prefs().SetInt(kWeaponKey, 7);  // nothing to switch to: nothing is written
  single.switcher->NextWeapon();
  EXPECT_EQ(single.switcher->currentWeapon, 0);
  EXPECT_EQ(single.world.prefs().GetInt(kWeaponKey, -1), 7);
}

}  // namespace
}  // namespace ws::test
