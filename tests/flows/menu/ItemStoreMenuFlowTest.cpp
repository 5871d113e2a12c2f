/*
 * Follows a medic pack from its purchase in the menu's item store to the count on the level's
 * button. A cut-down menu scene and the real level scene are registered in one World, whose
 * settings are kept in a SQLite file in a temporary directory. The test drives both through
 * Console commands, and the count reaches the level through the saved keys, while the chosen level
 * travels in the static GameManager::level_no.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <fmt/format.h>

#include "app/Console.h"
#include "level/GameManager.h"
#include "platform/store/SqliteStore.h"
#include "scenes/AdsObject.h"
#include "scenes/LevelHud.h"
#include "scenes/LevelScene.h"
#include "scenes/LoadingPanel.h"
#include "scenes/MenuStore.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

constexpr int kLevel = 4;

// A menu of just what the stores need (the real menu scene places them the same way), and the
// real level scene, on a settings store on disk.
void StoreMenu(World& world) {
  using namespace scene_ui;
  SceneSwitches(world);
  MainCamera(world);
  BuildAdsAndLinks(world);
  BuildLoadingPanel(world);
  GameObject& canvas = Element(world, "Canvas", nullptr);
  canvas.AddComponent<Canvas>();
  BuildItemStore(world, canvas);
  BuildCoinStore(world, canvas);
}

class ItemStoreMenuFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs side by side out of each other's files. The
    // directory is removed before the test as well, in case an earlier run stopped before
    // TearDown.
    dir_ = fs::temp_directory_path() /
           fmt::format("ws-store-menu-{}-{}", getpid(),
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::unique_ptr<World> Run() {
    WorldOptions o;
    o.store = SqliteStore::Open((dir_ / "settings.sqlite").string(), log_);
    auto world = std::make_unique<World>(std::move(o));
    // The small menu takes the name main_menu, so that code loading scenes by name finds it in
    // place of the full one.
    world->RegisterScene("main_menu", 1, StoreMenu);
    world->RegisterScene("1", 2, BuildLevelScene);
    return world;
  }
  fs::path dir_;
  Log log_;
};

TEST_F(ItemStoreMenuFlow, AMedicPackBoughtInTheMenuIsOnTheLevelsButton) {
  auto world = Run();
  Console console(*world);
  auto& prefs = world->prefs();
  // The coins match the price of one pack exactly: 150 - 150 leaves 0, and the 2 kits saved below
  // plus the pack's 3 make 5.
  prefs.SetInt(keys::kTotalCoins, 150);
  prefs.SetInt(keys::kMedicPackCount, 2);
  prefs.SetInt(keys::kTutFirstLevel, 1);
  prefs.SetInt(keys::kTutSecondLevel, 1);
  world->LoadSceneNow("main_menu");
  world->Step();
  GameManager::level_no = kLevel;  // as the menu's level choice leaves it

  world->Find("Canvas/ItemStore")->SetActive(true);
  world->Step();
  EXPECT_EQ(console.Execute("text Canvas/ItemStore/Header/MedicKits"), "2");
  EXPECT_EQ(console.Execute("text Canvas/ItemStore/MedicPage/Pack1/Price"), "150");
  EXPECT_EQ(console.Execute("text Canvas/ItemStore/MedicPage/Pack1/Size"), "x3");
  EXPECT_EQ(console.Execute("press Canvas/ItemStore/MedicPage/Pack1"), "pressed");
  EXPECT_EQ(console.Execute("pref total_coins"), "int 0");
  EXPECT_EQ(console.Execute("pref medic_pack_count"), "int 5");
  EXPECT_EQ(console.Execute("text Canvas/ItemStore/Header/MedicKits"), "5");
  EXPECT_EQ(console.Execute("text Canvas/ItemStore/Header/Coins"), "0");

  // Nothing left for a second pack: the coin-pack store opens over the item store.
  EXPECT_EQ(console.Execute("press Canvas/ItemStore/MedicPage/Pack1"), "pressed");
  // The answer "pressed" only tells that the button took the press, so the refused purchase shows
  // in the opened coin store and in the count that stays at 5.
  EXPECT_EQ(console.Execute("active Canvas/CoinStore"), "true");
  EXPECT_EQ(console.Execute("active Canvas/ItemStore"), "true");
  EXPECT_EQ(console.Execute("press Canvas/CoinStore/OkButton"), "pressed");
  EXPECT_EQ(console.Execute("active Canvas/CoinStore"), "false");
  EXPECT_EQ(console.Execute("pref medic_pack_count"), "int 5");

  EXPECT_EQ(console.Execute("press Canvas/ItemStore/PlayButton"), "pressed");
  EXPECT_EQ(console.Execute("active LoadingPanel"), "true");
  EXPECT_EQ(console.Execute("active Canvas/ItemStore"), "false");
  // The change of scene takes a number of frames behind the loading panel. The loop ends as soon
  // as the level is active and gives up after 600 frames, which the assertion then reports.
  for (int i = 0; i < 600 && world->ActiveScene().name != "1"; ++i) world->Step();
  ASSERT_EQ(world->ActiveScene().name, "1");
  world->Step();
  world->Step();
  EXPECT_EQ(GameManager::level_no, kLevel);
  EXPECT_EQ(console.Execute(std::string("text ") + level_hud::kMedicKitCount), "5");
  EXPECT_EQ(world->log().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ws::test
