// The read-only displays of the shop: the level bar, the clip-size blips and the ownership
// overlay, and the upgrade panel that holds the bars.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "level/GameManager.h"
#include "menus/ShopFixture.h"
#include "menus/bar_fill.h"
#include "menus/clip_size_controller.h"
#include "menus/game_data.h"
#include "menus/guns.h"
#include "menus/weapons_upgrade.h"
#include "platform/ui/Widgets.h"

namespace ws::test {
namespace {

// Makes an object that is still inactive, so that its component can be given its fields and saved
// keys before activation sets it to work.
GameObject& Hidden(World& w, const std::string& name, GameObject* parent = nullptr) {
  GameObject& o = w.CreateObject(name, parent);
  o.SetActive(false);
  return o;
}

TEST(bar_fill, ShowsTheSavedLevelAndHandsItToTheClipSize) {
  // The first number is what is saved, -1 for nothing; a missing level is written as 1, while a
  // saved 4 stays.
  for (auto [saved, level] : {std::pair{-1, 1}, std::pair{4, 4}}) {
    ShopWorld rig;
    if (saved >= 0) rig.world.prefs().SetInt("weapon_3_zoom", saved);
    GameObject& o = Hidden(rig.world, "ZoomBar");
    auto& bar = o.AddComponent<bar_fill>();
    bar.inventory_name = "zoom";
    bar.weapon_number = 3;
    Image& picture = rig.world.CreateObject("Bar", &o).AddComponent<Image>();
    bar.bar_image = picture;
    o.SetActive(true);
    EXPECT_EQ(rig.world.prefs().GetInt("weapon_3_zoom"), level);
    // A fifth of the bar per level, so level 4 fills 0.8 of it.
    EXPECT_FLOAT_EQ(picture.fillAmount, level * 0.2f);
    EXPECT_EQ(game_data::Instance(rig.world)->ist_clip_size, level) << "whatever stat the bar shows";
  }
}

TEST(clip_size_controller, ShowsOneBlipPerLevelAndThePriceOfTheNext) {
  // A level never written counts as 1. Level 5 is more than the four blips there are, so all four
  // show; at levels 3 and 5 there is neither a price nor a button.
  struct Case {
    int saved;  // -1: never written
    int blips;
    const char* label;
    bool button;
  } cases[] = {{-1, 1, "40", true}, {2, 2, "90", true}, {3, 3, "", false}, {5, 4, "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    ShopWorld rig;
    if (c.saved >= 0) rig.world.prefs().SetInt("weapon_2_clipsize", c.saved);
    GameObject& o = Hidden(rig.world, "Clip");
    auto& clip = o.AddComponent<clip_size_controller>();
    clip.weapon_number = 2;
    clip.upgrade_prices = {0, 0, 40, 90};
    // Entry 0 stays an empty reference, so that blip i stands for level i; the loops start at 1
    // for the same reason.
    clip.blips.emplace_back();
    for (int i = 1; i <= 4; ++i) clip.blips.emplace_back(rig.world.CreateObject(fmt::format("Blip{}", i), &o));
    Text& label = rig.world.CreateObject("Price", &o).AddComponent<Text>();
    // Leftover text, so that an empty label at the top level proves it was cleared and not just
    // never written.
    label.text = "stale";
    GameObject& button = rig.world.CreateObject("Buy", &o);
    clip.upgrade_price_text = label;
    clip.upgrade_btn = button;
    o.SetActive(true);
    // Here weapon_name is the bare number, not a full key such as weapon_2_clipsize.
    EXPECT_EQ(clip.weapon_name, "2");
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(clip.blips[i]->activeSelf(), i <= c.blips) << i;
    EXPECT_EQ(label.text, c.label);
    EXPECT_EQ(button.activeSelf(), c.button);
  }
}

TEST(guns, WeaponOneIsAlwaysOwnedAndOthersFollowTheirKey) {
  // Weapon 1 is put right even when 0 was saved for it. For the others a missing key is written as
  // 0, so weapon 2 ends up locked with a key of its own.
  struct Case {
    int weapon;
    int saved;  // -1: never written
    bool owned;
    int key_after;
  } cases[] = {{1, -1, true, 1}, {1, 0, true, 1}, {2, -1, false, 0}, {2, 1, true, 1}, {3, 0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("weapon {} saved {}", c.weapon, c.saved));
    ShopWorld rig;
    const std::string key = fmt::format("weapons_unlocked_{}", c.weapon);
    if (c.saved >= 0) rig.world.prefs().SetInt(key, c.saved);
    GameObject& o = Hidden(rig.world, "Gun");
    auto& overlay = o.AddComponent<guns>();
    overlay.this_weapon_no = c.weapon;
    GameObject& locked = rig.world.CreateObject("Locked", &o);
    GameObject& owned = rig.world.CreateObject("Owned", &o);
    // The objects start out as for a locked weapon, so an owned one has to switch both of them.
    owned.SetActive(false);
    overlay.locked_obj = locked;
    overlay.unlocked_obj = owned;
    o.SetActive(true);
    EXPECT_EQ(overlay.weapon_string, std::to_string(c.weapon));
    EXPECT_EQ(rig.world.prefs().GetInt(key, -1), c.key_after);
    EXPECT_EQ(owned.activeSelf(), c.owned);
    EXPECT_EQ(locked.activeSelf(), !c.owned);
  }
}

// An upgrade panel with one view per entry, indexed by weapon number. The views start active, so
// opening the panel must also hide those of the other weapons.
struct UpgradeRig : ShopWorld {
  GameObject* panel = nullptr;
  weapons_upgrade* up = nullptr;
  std::vector<GameObject*> views;
  GameObject* selection = nullptr;
  UpgradeRig() {
    panel = &Hidden(world, "UpgradePanel");
    up = &panel->AddComponent<weapons_upgrade>();
    for (int n = 0; n <= 3; ++n) {
      views.push_back(&world.CreateObject(fmt::format("View{}", n), panel));
      up->guns.emplace_back(*views.back());
    }
    selection = &Hidden(world, "WeaponSelection");
    up->weapons_selection_panel = *selection;
  }
};

TEST(weapons_upgrade, ShowsTheAskedWeaponAndGoesBackToTheSelection) {
  UpgradeRig rig;
  // Has to be set before the panel is activated, since that is when the panel takes over the
  // number.
  GameManager::weapon_upgrade_no = 2;
  rig.panel->SetActive(true);
  EXPECT_EQ(rig.up->current_weapon, 2);
  for (int n = 0; n <= 3; ++n) EXPECT_EQ(rig.views[n]->activeSelf(), n == 2) << n;
  // Banner and tutorial are created after the panel has opened and still hear from back_pressed.
  ShopEars& banner = rig.Panel("Banner", true);
  banner.gameObject().set_tag("custom_banner");
  ShopEars& tut = rig.Panel("Tut", true);
  tut.gameObject().set_tag("forced_failed_tut");
  rig.up->back_pressed();
  EXPECT_EQ(banner.Count("screen_change"), 1u);
  EXPECT_EQ(tut.Count("SwitchNext"), 0u) << "only while the failed-level tutorial asks for it";
  EXPECT_FALSE(rig.views[2]->activeSelf());
  EXPECT_FALSE(rig.panel->activeSelf());
  EXPECT_TRUE(rig.selection->activeSelf());
  EXPECT_EQ(rig.camera->Count("Click"), 1u);

  // With the key at 1 the same way back also reaches the tutorial. Its count was 0 before, so the
  // 1 below comes from this second press alone.
  rig.world.prefs().SetInt("my_custom_level_fail_tut_purchase", 1);
  rig.panel->SetActive(true);
  rig.up->back_pressed();
  EXPECT_EQ(tut.Count("SwitchNext"), 1u);
}

}  // namespace
}  // namespace ws::test
