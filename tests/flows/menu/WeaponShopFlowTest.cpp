// The weapon shop on the player's real (SQLite) store: a new player buys a weapon, upgrades
// it to the top, leaves for the level through the loading panel and fights with what was
// bought; the saves hold it all in the next run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <fmt/format.h>

#include "flows/menu/ShopScene.h"
#include "hud/clip_size_manager.h"
#include "level/LevelContent.h"
#include "menus/WeaponsContent.h"
#include "menus/game_data.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponZoom.h"
#include "platform/TraceJson.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Widgets.h"
#include "scenes/LevelHud.h"
#include "scenes/MenuShop.h"
#include "scenes/Scenes.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

// The test reaches this weapon by pressing Next twice from weapon 1, so another number here needs
// another number of presses. The content must also give it a price and a damage upgrade.
constexpr int kBoughtWeapon = 3;

class WeaponShopFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ws_weapon_shop_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // The directory is made here so that it is there when a Run opens its settings file inside it.
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Run {
    Log open_log;
    std::unique_ptr<World> world;
    TraceCollector trace;
    // No scene is loaded here, so a test can put coins and selections into the store before the
    // shop is built and reads them.
    explicit Run(const fs::path& dir) {
      WorldOptions o;
      o.store = SqliteStore::Open((dir / "settings.sqlite").string(), open_log);
      world = std::make_unique<World>(std::move(o));
      world->traceSink = &trace;
      RegisterScenes(*world);
      // The shop's test scene is added to the game's own scenes, so the Play button can lead on
      // into the real level 1.
      world->RegisterScene(kShopScene, 9, BuildShopScene);
    }
    SettingsStore& prefs() { return world->prefs(); }
    // For objects the test cannot go on without. ASSERT cannot be used in a function that returns
    // a reference, so a missing object is recorded as a failure and then ends the test by an
    // exception.
    GameObject& At(const std::string& path) {
      GameObject* o = world->Find(path);
      EXPECT_NE(o, nullptr) << path;
      if (!o) throw std::runtime_error("no object at " + path);
      return *o;
    }
    void Press(const std::string& path) {
      Button* b = At(path).GetComponent<Button>();
      // The assertion leaves only Press, not the test that called it; a missing button is recorded
      // and the test goes on.
      ASSERT_NE(b, nullptr) << path;
      EXPECT_TRUE(b->Press()) << path << " could not be pressed";
    }
    std::string TextAt(const std::string& path) { return At(path).GetComponent<Text>()->text; }
    size_t Count(const std::string& event) const { return trace.Named(event).size(); }
  };

  fs::path dir_;
};

TEST_F(WeaponShopFlow, ANewPlayerBuysAWeaponUpgradesItToTheTopAndTakesItIntoTheLevel) {
  // Prices and levels are read from the real content, not written into the test, so a change of
  // price does not break it.
  const WeaponsContent shop = LoadWeaponsContent();
  ASSERT_TRUE(shop.errors.empty());
  const ShopWeaponData* w3 = shop.Weapon(kBoughtWeapon);
  ASSERT_TRUE(w3 && w3->price);
  const UpgradeData* damage = w3->Upgrade("damage");
  ASSERT_TRUE(damage);
  const std::string sel = "Canvas/WeaponSelection";
  const std::string view = fmt::format("{}/Weapons/Weapon{}", sel, kBoughtWeapon);
  const std::string bar = fmt::format("Canvas/WeaponUpgrade/Views/View{}/damage", kBoughtWeapon);
  {
    Run run(dir_);
    // The player has exactly the price, which shows that equality is enough to buy and that the
    // whole amount is taken.
    run.prefs().SetInt(keys::kTotalCoins, *w3->price);
    run.world->LoadSceneNow(kShopScene);
    run.At(sel).SetActive(true);
    EXPECT_TRUE(run.At(sel + "/Weapons/Weapon1").activeSelf()) << "a new player is shown weapon 1";
    EXPECT_TRUE(run.At(sel + "/Weapons/Weapon1/Owned").activeSelf());
    EXPECT_EQ(run.TextAt(sel + "/Balance"), std::to_string(*w3->price));

    run.Press(sel + "/NextButton");
    run.Press(sel + "/NextButton");
    ASSERT_TRUE(run.At(view).activeSelf());
    EXPECT_TRUE(run.At(view + "/Locked").activeSelf());
    EXPECT_EQ(run.TextAt(view + "/Locked/Price"), std::to_string(*w3->price));
    run.Press(view + "/Locked/BuyButton");
    EXPECT_EQ(run.prefs().GetInt(keys::WeaponsUnlocked(kBoughtWeapon)), 1);
    EXPECT_EQ(run.prefs().GetInt(keys::kWeaponSel1), kBoughtWeapon);
    // The fallback of -1 tells a balance saved as 0 from one that was never saved.
    EXPECT_EQ(run.prefs().GetInt(keys::kTotalCoins, -1), 0);
    EXPECT_TRUE(run.At(view + "/Owned").activeSelf());
    EXPECT_FALSE(run.At(view + "/Locked").activeSelf());
    EXPECT_EQ(run.TextAt(sel + "/Balance"), "0");

    // Coins for the two damage levels, as a reward would pay them.
    run.prefs().SetInt(keys::kTotalCoins, damage->prices[2] + damage->prices[3]);
    run.Press(view + "/Owned/UpgradeButton");
    EXPECT_FALSE(run.At(sel).activeSelf());
    ASSERT_TRUE(run.At(bar).activeInHierarchy());
    EXPECT_EQ(run.TextAt(bar + "/Price"), std::to_string(damage->prices[2]));
    run.Press(bar + "/BuyButton");
    EXPECT_EQ(run.TextAt(bar + "/Price"), std::to_string(damage->prices[3]));
    run.Press(bar + "/BuyButton");
    // Level 3 is the top: the price gives way to a word and the buy button disappears, so no
    // further level can be paid for.
    EXPECT_EQ(run.TextAt(bar + "/Price"), "UPGRADED");
    EXPECT_FALSE(run.At(bar + "/BuyButton").activeSelf());
    EXPECT_FLOAT_EQ(run.At(bar + "/Bar").GetComponent<Image>()->fillAmount, 0.6f);
    EXPECT_EQ(run.prefs().GetInt(keys::WeaponStat(kBoughtWeapon, "damage")), 3);
    EXPECT_EQ(run.prefs().GetInt(keys::kTotalCoins, -1), 0);
    EXPECT_EQ(run.TextAt("Canvas/WeaponUpgrade/Balance"), "0");
    EXPECT_EQ(run.Count("upgrade_bought"), 2u);

    run.Press("Canvas/WeaponUpgrade/BackButton");
    ASSERT_TRUE(run.At(sel).activeSelf());
    EXPECT_TRUE(run.At(view).activeSelf()) << "the bought weapon is the one shown";
    run.Press(sel + "/PlayButton");
    // Play goes through the loading panel, which takes many frames. The limit of 600 makes a load
    // that never finishes fail at the next assertion instead of looping for ever.
    for (int f = 0; f < 600 && run.world->ActiveScene().name != "1"; ++f) run.world->Step();
    ASSERT_EQ(run.world->ActiveScene().name, "1");
    // A few more frames let the level's objects start and take over the saved upgrades before they
    // are read.
    run.world->StepFrames(2);

    game_data* data = game_data::Instance(*run.world);
    // Only damage was upgraded, so it stands at 3 while clip size and zoom keep level 1. A mix-up
    // between the three saved values would show here.
    EXPECT_EQ(data->ist_clip_size, 1);
    EXPECT_EQ(data->ist_damage, 3);
    EXPECT_EQ(data->zoom, 1);
    GameObject& icons = run.At(level_hud::kClipIcons);
    auto* clip = icons.GetComponent<clip_size_manager>();
    ASSERT_NE(clip, nullptr);
    ASSERT_GE(clip->bullets.size(), 3u);
    // The icons count from 1 as well. A clip size of 1 lights the first, and every later one must
    // stay dark.
    EXPECT_TRUE(clip->bullets[1]->activeSelf());
    for (size_t k = 2; k < clip->bullets.size(); ++k) EXPECT_FALSE(clip->bullets[k]->activeSelf()) << k;

    const LevelContent level = LoadLevelContent();
    ASSERT_GT(level.weapons.size(), static_cast<size_t>(kBoughtWeapon));
    Weapon* gun = run.At(std::string(level_hud::kGuns) + "/" + level.weapons[kBoughtWeapon].name).GetComponent<Weapon>();
    ASSERT_NE(gun, nullptr);
    // The expected damage is worked out from the level's base value and shop level 3. The next
    // check, that it exceeds the base, is needed because this one would also hold if the formula
    // returned the base unchanged.
    EXPECT_FLOAT_EQ(gun->damage, shop.Damage(level.weapons[kBoughtWeapon].damage, 3));
    EXPECT_GT(gun->damage, level.weapons[kBoughtWeapon].damage);
    EXPECT_TRUE(gun->owned) << "the weapon paid for in the shop is the player's in the level";
    Weapon* other = run.At(std::string(level_hud::kGuns) + "/" + level.weapons[1].name).GetComponent<Weapon>();
    EXPECT_FLOAT_EQ(other->damage, level.weapons[1].damage) << "only the selected gun is upgraded";
    auto* zoom = run.At(level_hud::kGuns).GetComponent<WeaponZoom>();
    ASSERT_NE(zoom, nullptr);
    // The zoom was never upgraded, so the guns must use the field of view of zoom level 1.
    EXPECT_FLOAT_EQ(zoom->zoomedFieldOfView, shop.ZoomedFieldOfView(1));
  }
  // The next run finds everything the first one bought.
  Run again(dir_);
  EXPECT_EQ(again.prefs().GetInt(keys::WeaponsUnlocked(kBoughtWeapon)), 1);
  EXPECT_EQ(again.prefs().GetInt(keys::kWeaponSel1), kBoughtWeapon);
  EXPECT_EQ(again.prefs().GetInt(keys::WeaponStat(kBoughtWeapon, "damage")), 3);
  EXPECT_EQ(again.prefs().GetInt(keys::kTotalCoins, -1), 0);
}

TEST_F(WeaponShopFlow, OneCoinShortBuysNothingAndADamagedSelectionShowsWeaponOne) {
  const WeaponsContent shop = LoadWeaponsContent();
  const std::string sel = "Canvas/WeaponSelection";
  Run run(dir_);
  // One coin below the price is the closest case that must still be refused, next to the exact
  // price that the other test accepts.
  run.prefs().SetInt(keys::kTotalCoins, *shop.Weapon(2)->price - 1);
  // This number lies past the last weapon whatever the content holds. The shop must fall back to
  // weapon 1 and also correct the save, or the level would read the same bad number.
  run.prefs().SetInt(keys::kWeaponSel1, shop.Count() + 7);
  run.world->LoadSceneNow(kShopScene);
  // A bare object takes the place of the coin store, because this scene has only the shop's own
  // panels. It starts hidden, so that being active later shows that the shop opened it.
  GameObject& short_panel = run.world->CreateObject("CoinStore");
  short_panel.SetActive(false);
  // The panel has to be handed over after the scene has loaded, when both shop panels exist, and
  // before the purchase that needs it.
  SetShopShortOfCoinsPanel(run.At(sel), run.At("Canvas/WeaponUpgrade"), short_panel);
  run.At(sel).SetActive(true);
  EXPECT_TRUE(run.At(sel + "/Weapons/Weapon1").activeSelf());
  EXPECT_EQ(run.prefs().GetInt(keys::kWeaponSel1), 1) << "the damaged value is put right";
  run.Press(sel + "/NextButton");
  run.Press(sel + "/Weapons/Weapon2/Locked/BuyButton");
  // A refused purchase must leave everything as it was: the weapon locked, the coins untouched and
  // no purchase reported. Only the panels change places.
  EXPECT_EQ(run.prefs().GetInt(keys::WeaponsUnlocked(2)), 0);
  EXPECT_EQ(run.prefs().GetInt(keys::kTotalCoins), *shop.Weapon(2)->price - 1);
  EXPECT_TRUE(short_panel.activeSelf());
  EXPECT_FALSE(run.At(sel).activeSelf());
  EXPECT_EQ(run.Count("weapon_bought"), 0u);
}

}  // namespace
}  // namespace ws::test
