// The weapon shop as the menu scene holds it: a panel per weapon of the content, every button
// bound to an operation that exists, and a shop that still opens on broken content.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "flows/menu/ShopScene.h"
#include "menus/WeaponsContent.h"
#include "platform/Fields.h"
#include "menus/inventory.h"
#include "menus/weapon_selection.h"
#include "menus/weapons_upgrade.h"

namespace ws::test {
namespace {

// Adds every button of the object and everything below it, hidden ones included. It appends to
// `out`, so one list can gather several panels, and it takes each button of an object that has
// more than one.
void CollectButtons(GameObject& o, std::vector<Button*>& out) {
  for (Button* b : o.GetComponents<Button>()) out.push_back(b);
  for (size_t i = 0; i < o.childCount(); ++i) CollectButtons(*o.child(i), out);
}

TEST(MenuShop, EveryWeaponHasItsViewsAndEveryButtonIsBound) {
  World world;
  world.RegisterScene(kShopScene, 0, BuildShopScene);
  world.LoadSceneNow(kShopScene);
  const WeaponsContent& content = world.service<WeaponsContentSource>().Get(world.log());
  // Checked after both the scene build and the content lookup, so an error logged by either of
  // them fails here.
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0u);

  GameObject* sel_obj = world.Find("Canvas/WeaponSelection");
  GameObject* up_obj = world.Find("Canvas/WeaponUpgrade");
  ASSERT_TRUE(sel_obj && up_obj);
  EXPECT_FALSE(sel_obj->activeSelf());
  EXPECT_FALSE(up_obj->activeSelf());
  auto* sel = sel_obj->GetComponent<weapon_selection>();
  auto* up = up_obj->GetComponent<weapons_upgrade>();
  ASSERT_TRUE(sel && up);
  // Weapons count from 1, so the list has one entry more than there are weapons and `guns[n]` is
  // weapon n. The upgrade panel's list follows the same numbering.
  ASSERT_EQ(sel->guns.size(), static_cast<size_t>(content.Count()) + 1);
  ASSERT_EQ(up->guns.size(), sel->guns.size());
  EXPECT_TRUE(sel->loading_panel) << "the loading panel built before the shop is found";
  EXPECT_EQ(sel->upgrade_panel.get(), up_obj);
  EXPECT_EQ(up->weapons_selection_panel.get(), sel_obj);
  for (int n = 1; n <= content.Count(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(sel->guns[n]->name, fmt::format("Weapon{}", n));
    const ShopWeaponData& w = *content.Weapon(n);
    std::vector<inventory*> bars;
    // A weapon's view also holds children that are not upgrade bars, so only those with an
    // inventory component are gathered.
    for (size_t i = 0; i < up->guns[n]->childCount(); ++i)
      if (auto* bar = up->guns[n]->child(i)->GetComponent<inventory>()) bars.push_back(bar);
    ASSERT_EQ(bars.size(), w.upgrades.size());
    for (inventory* bar : bars) {
      // Bars are matched to the content by name, so their order within the view does not matter.
      const UpgradeData* u = w.Upgrade(bar->inventory_name);
      ASSERT_TRUE(u) << bar->inventory_name;
      EXPECT_EQ(bar->upgrade_prices, u->prices);
      EXPECT_EQ(bar->final_value, u->final);
      EXPECT_EQ(bar->weapon_number, n);
    }
  }
  std::vector<Button*> buttons;
  CollectButtons(*sel_obj, buttons);
  CollectButtons(*up_obj, buttons);
  // A lower bound of more than four buttons per weapon, so that the loop below cannot pass merely
  // because few or no buttons were found.
  EXPECT_GT(buttons.size(), 4u * static_cast<size_t>(content.Count()));
  for (Button* b : buttons) {
    ASSERT_FALSE(b->onClick.persistent.empty()) << PathOf(b->gameObject());
    for (const Binding& bind : b->onClick.persistent) EXPECT_TRUE(bind.valid()) << PathOf(b->gameObject());
  }
}

TEST(MenuShop, BrokenContentStillOpensTheShopWithWeaponOne) {
  World world;
  // The list of weapons is a number here, which the parser reports as an error. The content must
  // be set before the scene loads, because the shop is built from it.
  world.service<WeaponsContentSource>().Set(ParseWeaponsContent("{\"weapons\": 3}", "weapons.json"));
  world.RegisterScene(kShopScene, 0, BuildShopScene);
  world.LoadSceneNow(kShopScene);
  EXPECT_TRUE(world.log().Contains(LogLevel::Error, "weapons.json: weapons: must be a list of at least one weapon"));
  GameObject* sel = world.Find("Canvas/WeaponSelection");
  ASSERT_NE(sel, nullptr);
  sel->SetActive(true);
  GameObject* first = world.Find("Canvas/WeaponSelection/Weapons/Weapon1");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeSelf());
  // Stepping past the last weapon wraps round to the first, and with a single weapon these are the
  // same. It must not be left hidden by the step.
  sel->GetComponent<weapon_selection>()->next_weapon_btn_click();
  EXPECT_TRUE(first->activeSelf()) << "one weapon: stepping comes back to it";
}

}  // namespace
}  // namespace ws::test
