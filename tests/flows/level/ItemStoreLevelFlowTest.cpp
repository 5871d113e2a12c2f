/*
 * Shops in the store panel in the middle of a level and checks that play freezes meanwhile, that a
 * purchase shows on the HUD and that coins add up. Start opens a settings file, writes the coin
 * and item counts, loads the level and runs a bot until it has pressed start. OpenStore then goes
 * in through the air strike button, which leads to the store when no air strikes are left, so
 * these tests start with none. The rest is done by console path and judged by texts, preferences
 * and trace events.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <fmt/format.h>

#include "LevelPlay.h"
#include "app/Console.h"
#include "level/EnemyWaveSystem.h"
#include "platform/kit/EnemyController.h"
#include "platform/TraceJson.h"
#include "platform/store/SqliteStore.h"
#include "scenes/LevelHud.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

constexpr int kStoreLevel = 10;
const std::string kStore = level_hud::kStorePanel;
const std::string kCoinStore = "InGameGUI/CoinStore";

// Scene "1" on a settings store on disk, started by the bot, which then stands aside: the
// console presses the store's buttons by their paths.
class ItemStoreLevelFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           fmt::format("ws-store-level-{}-{}", getpid(),
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same name may have left, so the test starts without a
    // settings file.
    fs::remove_all(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
  }
  std::unique_ptr<SettingsStore> Saves() { return SqliteStore::Open((dir_ / "settings.sqlite").string(), log_); }
  // The counts go into the preferences before the scene loads, so the level starts with them.
  void Start(int coins, int air_strikes, int medic_kits) {
    WorldOptions o;
    o.store = Saves();
    world = std::make_unique<World>(std::move(o));
    auto& prefs = world->prefs();
    prefs.SetInt(keys::kTotalCoins, coins);
    prefs.SetInt(keys::kAirStrikeCount, air_strikes);
    prefs.SetInt(keys::kMedicPackCount, medic_kits);
    prefs.SetInt(keys::kTutFirstLevel, 1);
    prefs.SetInt(keys::kTutSecondLevel, 1);
    world->traceSink = &trace;
    RegisterScenes(*world);
    GameManager::level_no = kStoreLevel;
    world->LoadSceneNow("1");
    console = std::make_unique<Console>(*world);
    // The bot lives only as long as this call; afterwards nothing plays for the player.
    Bot bot(*world, true);
    while (!bot.pressedStart()) {
      bot.Tick();
      world->Step();
    }
  }
  std::string Do(const std::string& line) { return console->Execute(line); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }
  // Opens the store the way a player does with no air strikes left.
  void OpenStore() {
    // ASSERT macros return from the function they stand in, so this helper has to be void, and a
    // failure here does not end the calling test.
    ASSERT_EQ(Do(std::string("press ") + level_hud::kAirStrikeButton), "pressed");
    ASSERT_EQ(Do("active " + kStore), "true");
    world->Step();
  }
  size_t Count(const std::string& event) const {
    size_t n = 0;
    // Each comparison adds 1 when it matches and 0 otherwise.
    for (auto& e : trace.events) n += e["event"] == event;
    return n;
  }
  long ShotsAtThePlayer() const {
    long n = 0;
    for (auto& r : world->FindObjectOfType<EnemyWaveSystem>()->EnemySpawned)
      if (GameObject* e = r.get()) n += e->GetComponent<EnemyController>()->shotsFired;
    return n;
  }

  fs::path dir_;
  Log log_;
  TraceCollector trace;  // before the world, which writes to it to the end
  std::unique_ptr<World> world;
  // Holds a reference to the world, so Do must not be called once a test has reset the world.
  std::unique_ptr<Console> console;
};

TEST_F(ItemStoreLevelFlow, TheStoreFreezesTheLevelWhileShownAndBackOrPlayResumesIt) {
  Start(0, 0, 0);
  Frames(600);
  const long shots = ShotsAtThePlayer();
  ASSERT_GT(shots, 0);  // the wave is at the player

  // The second round opens the store in the level that the first one resumed, so freezing and
  // resuming are also checked when repeated.
  for (const char* way_out : {"BackButton", "PlayButton"}) {
    SCOPED_TRACE(way_out);
    OpenStore();
    EXPECT_EQ(Do("timescale"), "0");
    EXPECT_EQ(Do(std::string("active ") + level_hud::kItemPanel), "false");
    const long frozen = ShotsAtThePlayer();
    // Game time has to stand still to the last digit, although the world is stepped 300 times.
    const double game_time = world->time();
    Frames(300);
    EXPECT_EQ(ShotsAtThePlayer(), frozen);
    EXPECT_EQ(world->time(), game_time);

    // Taken before leaving, because a restart would end in the same scene and show only as one
    // more event.
    const size_t starts = Count("level_started");
    EXPECT_EQ(Do("press " + kStore + "/" + way_out), "pressed");
    EXPECT_EQ(Do("timescale"), "1");
    EXPECT_EQ(Do("active " + kStore), "false");
    EXPECT_EQ(Do(std::string("active ") + level_hud::kItemPanel), "true");
    Frames(300);
    EXPECT_GT(ShotsAtThePlayer(), frozen) << "the fight goes on";
    EXPECT_EQ(Count("level_started"), starts) << "resumed, not restarted";
    EXPECT_EQ(world->ActiveScene().name, "1");
  }
  EXPECT_EQ(world->log().Count(LogLevel::Error), 0u);
}

TEST_F(ItemStoreLevelFlow, APackBoughtInTheLevelIsOnTheHudAtOnce) {
  Start(150, 0, 2);
  OpenStore();
  EXPECT_EQ(Do("press " + kStore + "/Tabs/MedicTab"), "pressed");
  EXPECT_EQ(Do("active " + kStore + "/MedicPage"), "true");
  EXPECT_EQ(Do("press " + kStore + "/MedicPage/Pack1"), "pressed");
  // The pack costs all 150 coins and adds three kits to the two already there.
  EXPECT_EQ(Do(std::string("text ") + level_hud::kMedicKitCount), "5");
  EXPECT_EQ(Do("pref total_coins"), "int 0");
  // Destroying the world lets go of its store, so the count below comes from the file.
  world.reset();
  EXPECT_EQ(Saves()->GetInt(keys::kMedicPackCount), 5);
}

TEST_F(ItemStoreLevelFlow, ACoinPackBoughtFromTheStoreIsNotLostByTheArmourBoughtNext) {
  Start(100, 0, 0);
  OpenStore();
  EXPECT_EQ(Do("press " + kStore + "/Tabs/ArmourTab"), "pressed");
  EXPECT_EQ(Do("text " + kStore + "/ArmourPage/Pack1/Price"), "600");
  EXPECT_EQ(Do("press " + kStore + "/ArmourPage/Pack1"), "pressed");
  ASSERT_EQ(Do("active " + kCoinStore), "true");  // 100 coins do not cover it

  EXPECT_EQ(Do("press " + kCoinStore + "/Pack1"), "pressed");
  EXPECT_EQ(Count("purchase_request"), 2u);  // get_callback_gameobject, buy_cash_pack_1
  Frames(2);                                 // the purchase store approves
  // The coin pack adds 1000 to the 100 already there.
  EXPECT_EQ(Do("pref total_coins"), "int 1100");
  EXPECT_EQ(Do("press " + kCoinStore + "/OkButton"), "pressed");
  EXPECT_EQ(Do("active " + kCoinStore), "false");
  EXPECT_EQ(Do("active " + kStore), "true");
  EXPECT_EQ(Do("timescale"), "0") << "the store is still up";

  EXPECT_EQ(Do("press " + kStore + "/ArmourPage/Pack1"), "pressed");
  // 1100 less the price of 600. A balance remembered from before the coin pack would be 100 and
  // could not pay for the armour.
  EXPECT_EQ(Do("pref total_coins"), "int 500");
  EXPECT_EQ(Do("pref armour_equipped"), "int 1");
  EXPECT_EQ(Do("pref armour_selected"), "int 0");
  EXPECT_EQ(Do("text " + kStore + "/Header/Coins"), "500");
  EXPECT_EQ(world->log().Count(LogLevel::Error), 0u);
  world.reset();
  EXPECT_EQ(Saves()->GetInt(keys::kTotalCoins), 500);
}

}  // namespace
}  // namespace ws::test
