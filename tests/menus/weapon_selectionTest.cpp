/*
 * Exercises the weapon panel on a rig of numbered weapons, each with a marker and a locked and an
 * owned look. Opening the panel reads the saved selection and shows that weapon; stepping changes
 * only what is on show, while buying or leaving for the level writes the selection. The tests set
 * the saves first, open the panel, act through direct calls or named messages, and then compare
 * the saves, the visible objects and the events. Purchases take their price from the text of a
 * label, so the label has to be set before buying.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "level/GameManager.h"
#include "menus/ShopFixture.h"
#include "menus/game_data.h"
#include "menus/guns.h"
#include "menus/weapon_selection.h"
#include "platform/ui/Widgets.h"

namespace ws::test {
namespace {

// The selection panel with four weapons, each with its ownership overlay (locked and owned
// looks) and its marker, the not-enough-coins panel, the loading panel and the upgrade panel.
struct SelectionRig : ShopWorld {
  weapon_selection* sel = nullptr;
  GameObject* panel = nullptr;
  std::vector<GameObject*> gun, blip, locked, owned;  // by weapon number; 0 unused
  ShopEars* short_panel = nullptr;
  ShopEars* loading = nullptr;
  GameObject* upgrade = nullptr;
  GameObject* back = nullptr;
  GameObject* price_label = nullptr;

  // Objects are created active, so whatever should start out of sight goes through here.
  GameObject& Hidden(const std::string& name, GameObject* parent = nullptr) {
    GameObject& o = world.CreateObject(name, parent);
    o.SetActive(false);
    return o;
  }

  explicit SelectionRig(int weapons = 4) {
    // The panel stays hidden while it is wired, so the component has all its weapons and panels
    // when Open first shows it.
    panel = &Hidden("WeaponSelection");
    sel = &panel->AddComponent<weapon_selection>();
    // Slot 0 is filled with an empty entry in every list, so that a weapon's number is also its
    // index.
    gun.push_back(nullptr);
    blip.push_back(nullptr);
    locked.push_back(nullptr);
    owned.push_back(nullptr);
    sel->guns.emplace_back();
    sel->guns_activated_blip.emplace_back();
    for (int n = 1; n <= weapons; ++n) {
      GameObject& g = Hidden(fmt::format("Gun{}", n), panel);
      auto& overlay = g.AddComponent<guns>();
      overlay.this_weapon_no = n;
      // Both looks start active, so the overlay has to hide one of them for the tests to pass.
      GameObject& l = world.CreateObject("Locked", &g);
      GameObject& u = world.CreateObject("Owned", &g);
      overlay.locked_obj = l;
      overlay.unlocked_obj = u;
      GameObject& b = Hidden(fmt::format("Blip{}", n), panel);
      gun.push_back(&g);
      blip.push_back(&b);
      locked.push_back(&l);
      owned.push_back(&u);
      sel->guns.emplace_back(g);
      sel->guns_activated_blip.emplace_back(b);
    }
    short_panel = &Panel("NotEnoughCoins");
    loading = &Panel("LoadingPanel");
    upgrade = &Hidden("UpgradePanel");
    back = &Hidden("MainMenu");
    sel->not_enough_coinobj = short_panel->gameObject();
    sel->loading_panel = loading->gameObject();
    sel->upgrade_panel = *upgrade;
    sel->back_panel = *back;
    price_label = &world.CreateObject("Price");
    price_label->AddComponent<Text>();
  }

  void Open() { panel->SetActive(true); }
  void Label(const std::string& text) { price_label->GetComponent<Text>()->text = text; }
  SettingsStore& prefs() { return world.prefs(); }

  // The one weapon on show, or 0 when none or several are.
  int Shown() const {
    // Stays 0 when no weapon is active. A second active weapon turns it to -1, and as -1 is not
    // zero a third keeps it there, so neither case can pass for a weapon number.
    int shown = 0;
    for (size_t n = 1; n < gun.size(); ++n) {
      if (gun[n]->activeSelf() != blip[n]->activeSelf()) return -1;  // a marker without its weapon
      if (gun[n]->activeSelf()) shown = shown ? -1 : static_cast<int>(n);
    }
    return shown;
  }
};

TEST(weapon_selection, ANewPlayerSeesWeaponOneOwnedAndSelectedAndTheOthersLocked) {
  SelectionRig rig;
  rig.Open();
  // The list has five entries, but the empty slot 0 is not counted as a weapon.
  EXPECT_EQ(rig.sel->total_weapons, 4);
  EXPECT_EQ(rig.Shown(), 1);
  EXPECT_EQ(rig.sel->current_weapon, 1);
  EXPECT_EQ(rig.prefs().GetInt("weapon_sel_1", -1), 1) << "written on the first read";
  EXPECT_EQ(rig.prefs().GetInt("weapons_unlocked_1", -1), 1);
  EXPECT_TRUE(rig.owned[1]->activeSelf());
  EXPECT_FALSE(rig.locked[1]->activeSelf());
  for (int n = 2; n <= 4; ++n) {
    rig.sel->next_weapon_btn_click();
    EXPECT_EQ(rig.Shown(), n);
    // The default of -1 shows that the 0 was really written when the weapon came on show, and not
    // merely assumed.
    EXPECT_EQ(rig.prefs().GetInt(fmt::format("weapons_unlocked_{}", n), -1), 0) << n;
    EXPECT_TRUE(rig.locked[n]->activeSelf()) << n;
    EXPECT_FALSE(rig.owned[n]->activeSelf()) << n;
  }
  EXPECT_EQ(rig.prefs().GetInt("weapon_sel_1"), 1) << "stepping does not select";
  EXPECT_EQ(rig.Warnings(), 0u);
}

TEST(weapon_selection, SteppingWrapsAtBothEndsAndAJumpPastTheLastGivesOne) {
  // With four weapons, next on 4 goes to 1 and prev on 1 goes to 4. A jump to 5 gives 1 and not an
  // error, because there is no such weapon.
  struct Case {
    const char* name;
    int from;
    const char* op;  // "next", "prev" or "jump"
    int arg;
    int to;
  } cases[] = {
      {"next in the middle", 2, "next", 0, 3},  {"next on the last", 4, "next", 0, 1},
      {"prev in the middle", 3, "prev", 0, 2},  {"prev on the first", 1, "prev", 0, 4},
      {"jump to a weapon", 1, "jump", 3, 3},    {"jump to the last", 2, "jump", 4, 4},
      {"jump past the last", 2, "jump", 5, 1},
  };
  for (const Case& c : cases) {
    SelectionRig rig;
    // Saved before opening, as the saved selection decides which weapon the panel starts on.
    rig.prefs().SetInt("weapon_sel_1", c.from);
    rig.Open();
    ASSERT_EQ(rig.Shown(), c.from) << c.name;
    // Through the named operation, as the buttons reach it.
    if (std::string(c.op) == "next")
      rig.panel->SendMessage("next_weapon_btn_click");
    else if (std::string(c.op) == "prev")
      rig.panel->SendMessage("prev_weapon_btn_click");
    else
      rig.panel->SendMessage("next_weapon_btn_click", c.arg);
    EXPECT_EQ(rig.Shown(), c.to) << c.name;
    EXPECT_EQ(rig.sel->current_weapon, c.to) << c.name;
    EXPECT_EQ(rig.camera->Count("Click"), 1u) << c.name;
    EXPECT_EQ(rig.prefs().GetInt("weapon_sel_1"), c.from) << c.name << ": the saved selection stays";
  }
}

TEST(weapon_selection, BuyingWithExactlyThePriceOwnsAndSelectsItAndOneShortOpensTheCoinStore) {
  struct Case {
    int coins;
    bool bought;
  } cases[] = {{500, true}, {499, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    SelectionRig rig;
    rig.prefs().SetInt("total_coins", c.coins);
    rig.Open();
    // The overload with a number jumps straight to that weapon, which makes weapon 3 the one that
    // buy_weapon will sell.
    rig.sel->next_weapon_btn_click(3);
    rig.Label("500");
    rig.panel->SendMessage("buy_weapon", ObjectRef(*rig.price_label));
    if (c.bought) {
      EXPECT_EQ(rig.prefs().GetInt("weapons_unlocked_3"), 1);
      EXPECT_EQ(rig.prefs().GetInt("weapon_sel_1"), 3);
      // 500 - 500 = 0, with -1 as the default so that a missing key cannot pass for an empty
      // purse.
      EXPECT_EQ(rig.prefs().GetInt("total_coins", -1), 0);
      EXPECT_EQ(rig.Shown(), 3);
      EXPECT_TRUE(rig.owned[3]->activeSelf()) << "the overlay looked at the saves again";
      EXPECT_FALSE(rig.locked[3]->activeSelf());
      EXPECT_TRUE(rig.panel->activeSelf());
      auto bought = rig.Events("weapon_bought");
      ASSERT_EQ(bought.size(), 1u);
      EXPECT_EQ(bought[0]["weapon"], 3);
      EXPECT_EQ(bought[0]["price"], 500);
      EXPECT_EQ(bought[0]["coins_left"], 0);
      auto selected = rig.Events("weapon_selected");
      ASSERT_FALSE(selected.empty());
      EXPECT_EQ(selected.back()["weapon"], 3);
    } else {
      EXPECT_EQ(rig.prefs().GetInt("weapons_unlocked_3"), 0);
      EXPECT_EQ(rig.prefs().GetInt("weapon_sel_1"), 1);
      EXPECT_EQ(rig.prefs().GetInt("total_coins", -1), c.coins);
      EXPECT_TRUE(rig.short_panel->gameObject().activeSelf());
      // The coin panel is told which panel to return to, because the selection panel hides itself
      // in this branch.
      EXPECT_EQ(rig.short_panel->Count("set_prev_panel:WeaponSelection"), 1u);
      EXPECT_FALSE(rig.panel->activeSelf());
      EXPECT_TRUE(rig.Events("weapon_bought").empty());
    }
    EXPECT_EQ(rig.camera->Count("Click"), 2u) << "the step and the buy";
  }
}

TEST(weapon_selection, APriceLabelThatIsNoPlainWholeNumberBuysNothing) {
  // Signs, spaces, separators, fractions and words are all refused, and so is 99999999999, which
  // does not fit a 32-bit int.
  for (const char* label : {"", "abc", "-5", "+5", " 5", "5 ", "1,000", "12.5", "99999999999", "UPGRADED"}) {
    SCOPED_TRACE(label);
    SelectionRig rig;
    rig.prefs().SetInt("total_coins", 100);
    rig.Open();
    rig.sel->next_weapon_btn_click(3);
    // Taken after the step, because showing weapon 3 for the first time writes its unlocked key,
    // and that would look like a change made by the purchase.
    auto before = rig.prefs().List();
    rig.Label(label);
    rig.sel->buy_weapon(ObjectRef(*rig.price_label));
    EXPECT_EQ(rig.prefs().List(), before) << "nothing is written";
    EXPECT_EQ(rig.Warnings(), 1u);
    // Guards the call to back() below, which is undefined on an empty list.
    ASSERT_FALSE(rig.world.log().entries().empty());
    EXPECT_NE(rig.world.log().entries().back().text.find("weapon 3"), std::string::npos)
        << rig.world.log().entries().back().text;
    EXPECT_FALSE(rig.short_panel->gameObject().activeSelf()) << "it is no shortage of coins";
    EXPECT_TRUE(rig.Events("weapon_bought").empty());
  }
}

TEST(weapon_selection, APurchaseTheDiskRefusesLeavesCoinsAndWeaponAsTheyWere) {
  SelectionRig rig;
  rig.prefs().SetInt("total_coins", 800);
  rig.Open();
  rig.sel->next_weapon_btn_click(3);
  rig.Label("500");
  // The disk breaks only now, since opening and stepping write keys of their own that have to
  // succeed first.
  rig.store->broken = true;
  // Cleared so that the warning found below can only come from the purchase.
  rig.world.log().Clear();
  rig.sel->buy_weapon(ObjectRef(*rig.price_label));
  EXPECT_EQ(rig.prefs().GetInt("total_coins"), 800);
  EXPECT_EQ(rig.prefs().GetInt("weapons_unlocked_3"), 0);
  EXPECT_EQ(rig.prefs().GetInt("weapon_sel_1"), 1);
  EXPECT_TRUE(rig.world.log().Contains(
      LogLevel::Warning, "weapon_selection: weapon 3: the purchase could not be saved; nothing is bought"));
  EXPECT_FALSE(rig.short_panel->gameObject().activeSelf()) << "the player has the coins";
  EXPECT_TRUE(rig.Events("weapon_bought").empty());
  EXPECT_FALSE(rig.owned[3]->activeSelf());
}

TEST(weapon_selection, ASavedSelectionOutsideTheWeaponsShowsWeaponOneAndIsPutRight) {
  // 0 and 5 lie just outside the valid range of 1 to 4; the other two lie beyond them.
  for (int saved : {0, 5, -1, 1000}) {
    SCOPED_TRACE(saved);
    SelectionRig rig;
    rig.prefs().SetInt("weapon_sel_1", saved);
    rig.Open();
    EXPECT_EQ(rig.Shown(), 1);
    EXPECT_EQ(rig.sel->current_weapon, 1);
    // The repaired number is written back, so the next opening finds a valid selection.
    EXPECT_EQ(rig.prefs().GetInt("weapon_sel_1"), 1);
    EXPECT_EQ(rig.Warnings(), 1u);
    rig.sel->prev_weapon_btn_click();
    EXPECT_EQ(rig.Shown(), 4) << "stepping goes on from weapon 1";
  }
}

TEST(weapon_selection, LeavingForTheLevelSelectsTheShownWeaponWithItsLevels) {
  SelectionRig rig;
  // Set to something other than the 1 in the loading message, so the check at the end can tell
  // whether that message changed the chosen level.
  GameManager::level_no = 7;
  // Only two of weapon 2's levels are written; the third has no key and has to come out as 0.
  rig.prefs().SetInt("weapon_2_clipsize", 3);
  rig.prefs().SetInt("weapon_2_damage", 2);
  rig.Open();
  game_data* data = game_data::Instance(rig.world);
  EXPECT_EQ(data->ist_clip_size, 0) << "weapon 1's keys were never written";
  rig.sel->next_weapon_btn_click();
  // Until this call the saved selection is still weapon 1; leaving is what selects the shown
  // weapon and copies its levels into game_data.
  rig.sel->next_pressed();
  EXPECT_EQ(rig.prefs().GetInt("weapon_sel_1"), 2) << "selected although not owned";
  EXPECT_EQ(data->ist_clip_size, 3);
  EXPECT_EQ(data->ist_damage, 2);
  EXPECT_EQ(data->zoom, 0);
  EXPECT_FALSE(rig.panel->activeSelf());
  EXPECT_TRUE(rig.loading->gameObject().activeSelf());
  EXPECT_EQ(rig.loading->Count("start_loading:1"), 1u);
  EXPECT_EQ(GameManager::level_no, 7) << "the level is the one already chosen";
  auto selected = rig.Events("weapon_selected");
  // Opening on weapon 1 selects nothing new, so the one event comes from the change to weapon 2.
  ASSERT_EQ(selected.size(), 1u) << "only a change of the selection is an event";
  EXPECT_EQ(selected[0]["weapon"], 2);
}

TEST(weapon_selection, TheUpgradeAndBackButtonsSwapPanels) {
  SelectionRig rig;
  rig.Open();
  // The number sent with the message is the weapon to upgrade; it is kept in a static of
  // GameManager, where it outlives the hidden panel.
  rig.panel->SendMessage("upgrade_btn_pressed", 3);
  EXPECT_EQ(GameManager::weapon_upgrade_no, 3);
  EXPECT_FALSE(rig.panel->activeSelf());
  EXPECT_TRUE(rig.upgrade->activeSelf());
  // Put away by hand, so that the back button is tried from the same starting picture as the
  // upgrade button.
  rig.upgrade->SetActive(false);
  rig.Open();
  rig.sel->back_pressed();
  EXPECT_FALSE(rig.panel->activeSelf());
  EXPECT_TRUE(rig.back->activeSelf());
  // One click for each button; opening the panel twice adds none.
  EXPECT_EQ(rig.camera->Count("Click"), 2u);
}

}  // namespace
}  // namespace ws::test
