/*
 * Drives the item buttons of the level HUD through a rig and checks what each press spends, shows
 * or opens. A test stores counts in the prefs, wakes the rig, then presses through the gui's
 * callbacks. The prefs hold the real counts; the labels are a copy that can go stale until a
 * refresh or a press. Saving before the wake sets what the buttons show first, while saving after
 * it imitates another part of the game changing the counts mid-level.
 */
#include <gtest/gtest.h>

#include "platform/ExpectVector.h"
#include "hud/HudFixture.h"
#include "level/AirStrikeJet.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

// A jet that only marks where it was made.
Template MarkerJet() {
  // The tag is the jet's only trace, and Jets() finds it by that tag, so the two strings must stay
  // the same.
  return Template{"Jet", [](GameObject& root) { root.set_tag("jet"); }};
}

struct ItemsRig : HudRig {
  // The marker replaces the jet before Wake() runs, so any strike in a test makes a jet that
  // Jets() can count.
  explicit ItemsRig(bool with_player = true) : HudRig(0, with_player) { items->jet = MarkerJet(); }
  // Writes only to the prefs and leaves the labels alone. The shield count is not touched, so a
  // test that needs one sets it itself.
  void Save(int air, int medic) {
    world.prefs().SetInt(keys::kAirStrikeCount, air);
    world.prefs().SetInt(keys::kMedicPackCount, medic);
  }
  // The fallback of -1 tells a key that was never written from a stored 0.
  int Saved(const char* key) const { return const_cast<World&>(world).prefs().GetInt(key, -1); }
  std::vector<GameObject*> Jets() const { return world.FindGameObjectsWithTag("jet"); }
  // The medic kit button decides from this text, so setting it is how a test sets the player's
  // health.
  void ShowHealth(const char* text) { health->text = text; }
};

TEST(store_item_controller, FirstLevelRunWithoutSavedItemsGetsOneOfEachAndNoShield) {
  ItemsRig rig;
  rig.Wake();
  EXPECT_EQ(rig.Saved(keys::kAirStrikeCount), 1);
  EXPECT_EQ(rig.Saved(keys::kMedicPackCount), 1);
  // A 0 here, not -1, shows that waking writes the shield key even when it grants nothing.
  EXPECT_EQ(rig.Saved(keys::kShieldCount), 0);
  EXPECT_EQ(rig.gui->total_shields, 0);
}

TEST(store_item_controller, SavedCountsAreKeptAndShownOnTheButtons) {
  ItemsRig rig;
  rig.Save(2, 3);
  rig.world.prefs().SetInt(keys::kShieldCount, 4);
  rig.Wake();
  EXPECT_EQ(rig.items->player.get(), rig.player);
  EXPECT_EQ(rig.items->gui_script.get(), rig.gui);
  EXPECT_EQ(rig.air_label->text, "2");
  EXPECT_EQ(rig.medic_label->text, "3");
  EXPECT_EQ(rig.gui->total_air_strikes, 2);
  EXPECT_EQ(rig.gui->total_medic_packs, 3);
  EXPECT_EQ(rig.gui->total_shields, 4);

  // Counts added elsewhere reach the buttons when the store panel asks for a refresh.
  rig.Save(5, 6);
  // The prefs now hold 5 but the label still shows the 2 read at wake; only the refresh below
  // brings them together.
  EXPECT_EQ(rig.air_label->text, "2");
  rig.gui->refresh_values();
  EXPECT_EQ(rig.air_label->text, "5");
  EXPECT_EQ(rig.medic_label->text, "6");
}

TEST(store_item_controller, LastAirStrikeBringsTheJetThenTheButtonOpensTheStore) {
  ItemsRig rig;
  // One strike and no kits: the first press spends the strike, and the second finds a count of 0.
  rig.Save(1, 0);
  rig.player->transform().set_position({5, 1, 3});
  rig.Wake();
  rig.gui->air_strike_pressed();
  auto jets = rig.Jets();
  ASSERT_EQ(jets.size(), 1u);
  // The jet starts at the player's place plus (-10, -2, 0): (5, 1, 3) becomes (-5, -1, 3).
  ExpectNear(jets[0]->transform().position(), {-5, -1, 3}, "jet place");
  // The heading runs from the jet back to the player: (5, 1, 3) minus (-5, -1, 3) is (10, 2, 0).
  ExpectNear(jets[0]->transform().forward(), Vector3{10, 2, 0}.normalized(), "jet heading");
  EXPECT_EQ(rig.Saved(keys::kAirStrikeCount), 0);
  EXPECT_EQ(rig.air_label->text, "0");
  EXPECT_EQ(rig.camera_ears->Count("play_request_air_strike"), 1u);
  auto used = rig.Events("item_used");
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0]["item"], "air_strike");
  EXPECT_EQ(used[0]["left"], 0);

  // With nothing left the same button opens the store instead. The jet count stays at the 1 from
  // the first press.
  rig.gui->air_strike_pressed();
  EXPECT_EQ(rig.Jets().size(), 1u);
  EXPECT_TRUE(rig.store_panel->activeSelf());
  EXPECT_FALSE(rig.item_panel->activeSelf());
  // Comparing the whole list also proves that the store panel was told its previous panel once and
  // heard nothing else.
  EXPECT_EQ(*rig.store_ears->heard, std::vector<std::string>{"set_prev_panel:InGamePanel"});
  auto opened = rig.Events("item_store_opened");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["from"], "air_strike");
}

TEST(store_item_controller, WithoutAPlayerTheJetComesToTheCameraOrTheOrigin) {
  struct Case {
    const char* name;
    bool camera_kept;
    Vector3 expected;
  };
  // The same offset of (-10, -2, 0) applies to the fallback places: the camera at (1, 2, 3) gives
  // (-9, 0, 3), and the origin gives the offset itself.
  for (const Case& c : {Case{"camera", true, {-9, 0, 3}}, Case{"nothing", false, {-10, -2, 0}}}) {
    ItemsRig rig(false);
    rig.world.MainCamera()->transform().set_position({1, 2, 3});
    // The camera object stays in the world and only loses its tag, which is enough for the strike
    // to fall back to the origin. The position is set first because MainCamera() is also how the
    // test reaches it.
    if (!c.camera_kept) rig.world.MainCamera()->set_tag("Untagged");
    rig.Wake();
    rig.items->bombard_enemies();
    auto jets = rig.Jets();
    ASSERT_EQ(jets.size(), 1u) << c.name;
    ExpectNear(jets[0]->transform().position(), c.expected, c.name);
    // Nothing was saved in this test, so the strike spent is the one granted at wake: 1 becomes 0.
    EXPECT_EQ(rig.Saved(keys::kAirStrikeCount), 0) << c.name;
  }
}

// Items added to the saved counts while the level runs (a rewarded video) are not lost by
// spending from the count shown when the level began.
TEST(store_item_controller, ItemsAreSpentFromTheSavedCountAtTheMomentOfUse) {
  ItemsRig rig;
  rig.Save(1, 1);
  rig.Wake();
  // The kit is used only below 80 health, so without this text the medic press would spend
  // nothing.
  rig.ShowHealth("50");
  rig.Save(3, 4);
  rig.gui->air_strike_pressed();
  rig.gui->medi_kit_pressed();
  // 3 - 1 = 2, and 4 - 1 = 3 for the kits. Spending from the shown count of 1 would have stored 0
  // and lost the added items.
  EXPECT_EQ(rig.Saved(keys::kAirStrikeCount), 2);
  EXPECT_EQ(rig.Saved(keys::kMedicPackCount), 3);
  EXPECT_EQ(rig.air_label->text, "2");
  EXPECT_EQ(rig.medic_label->text, "3");
}

TEST(store_item_controller, ItemSpentElsewhereIsNotUsedAgain) {
  ItemsRig rig;
  rig.Save(1, 1);
  rig.Wake();
  rig.ShowHealth("50");
  // The buttons still show 1 and 1 while the saved counts are 0, so a press that trusted the label
  // would give a free item.
  rig.Save(0, 0);
  rig.gui->air_strike_pressed();
  rig.gui->medi_kit_pressed();
  EXPECT_TRUE(rig.Jets().empty());
  EXPECT_EQ(rig.player_ears->Count("use_medic_kit"), 0u);
  EXPECT_EQ(rig.Saved(keys::kAirStrikeCount), 0);
  EXPECT_EQ(rig.Saved(keys::kMedicPackCount), 0);
  // The refused press still brings the stale label down from 1 to the saved 0.
  EXPECT_EQ(rig.air_label->text, "0");
  EXPECT_EQ(rig.medic_label->text, "0");
  EXPECT_TRUE(rig.Events("item_used").empty());
}

TEST(store_item_controller, MedicKitButtonReadsTheHealthOnScreen) {
  struct Case {
    const char* health;
    int kits;
    bool used;
    bool store;
  };
  // The limit is strict: 79 uses a kit, 80 does not. Text that is not a plain whole number ("",
  // "7.5", "abc", " 50") does nothing at all, so "abc" with 0 kits does not open the store, while
  // "50" with 0 kits does.
  for (const Case& c : {Case{"79", 1, true, false}, Case{"85", 1, false, false}, Case{"80", 1, false, false},
                        Case{"50", 0, false, true}, Case{"", 1, false, false}, Case{"7.5", 1, false, false},
                        Case{"abc", 0, false, false}, Case{" 50", 1, false, false}}) {
    ItemsRig rig;
    rig.Save(0, c.kits);
    rig.Wake();
    rig.ShowHealth(c.health);
    rig.gui->medi_kit_pressed();
    EXPECT_EQ(rig.player_ears->Count("use_medic_kit"), c.used ? 1u : 0u) << '"' << c.health << '"';
    EXPECT_EQ(rig.Saved(keys::kMedicPackCount), c.used ? c.kits - 1 : c.kits) << '"' << c.health << '"';
    EXPECT_EQ(rig.store_panel->activeSelf(), c.store) << '"' << c.health << '"';
    EXPECT_EQ(rig.item_panel->activeSelf(), !c.store) << '"' << c.health << '"';
  }
}

TEST(store_item_controller, MedicKitUsedTracesWhatIsLeft) {
  ItemsRig rig;
  rig.Save(0, 2);
  rig.Wake();
  rig.ShowHealth("40");
  rig.gui->medi_kit_pressed();
  auto used = rig.Events("item_used");
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0]["item"], "medic_kit");
  // The event carries the count after the use: 2 saved, 1 left.
  EXPECT_EQ(used[0]["left"], 1);
  EXPECT_EQ(rig.medic_label->text, "1");
}

TEST(store_item_controller, WithoutAPlayerNoMedicKitIsSpent) {
  ItemsRig rig(false);
  rig.Save(0, 2);
  rig.Wake();
  rig.ShowHealth("40");
  rig.gui->medi_kit_pressed();
  // Health of 40 and two kits would normally lead to a use, so the missing player alone keeps the
  // count at 2, and the store stays closed as well.
  EXPECT_EQ(rig.Saved(keys::kMedicPackCount), 2);
  EXPECT_FALSE(rig.store_panel->activeSelf());
}

}  // namespace
}  // namespace ws::test
