// A won level's coins doubled through a rewarded video, on the real level scene with the
// simulated ad network and the player's real (SQLite) store.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "ads/AdManager.h"
#include "ads/KestrelAds.h"
#include "app/Bot.h"
#include "level/GameManager.h"
#include "platform/TraceJson.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

// Gives each test its own directory for a real settings file. A Run is one session of the game on
// that file, so opening a second Run on the same directory acts as a restart.
class RewardedFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests running in parallel out of each other's store. The
    // directory is still cleared first, as an id can be reused after a run that never reached
    // TearDown.
    dir_ = fs::temp_directory_path() / ("ws_rewarded_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Run {
    // The log and trace are declared before the world because members are destroyed in reverse
    // order: the world keeps a pointer to the trace and must go first.
    Log open_log;
    TraceCollector trace;
    std::unique_ptr<World> world;
    std::shared_ptr<SimulatedAdNetwork> net;
    Run(const fs::path& dir, AdOutcome outcome) {
      WorldOptions o;
      o.store = SqliteStore::Open((dir / "settings.sqlite").string(), open_log);
      world = std::make_unique<World>(std::move(o));
      world->traceSink = &trace;
      net = std::make_shared<SimulatedAdNetwork>(*world, outcome);
      // The network is registered before any scene is loaded, so the level's objects find it from
      // their first frame.
      world->set_service<AdNetwork>(net);
      RegisterScenes(*world);
    }
    // Plays level 3 with the bot until the result screen is up; the bot then keeps still.
    bool WinLevel() {
      auto& p = world->prefs();
      // The tutorials are marked done and level 3 unlocked, and the balance starts at 30, the base
      // of the sums in the tests.
      p.SetMany({{keys::kTutFirstLevel, 1}, {keys::kTutSecondLevel, 1}, {keys::kLevelsUnlocked, 3}, {keys::kTotalCoins, 30}});
      GameManager::level_no = 3;
      world->LoadSceneNow("1");
      Bot bot(*world, false);
      // Capped at 72,000 frames, twenty minutes at 60 a second, so a bot that gets stuck fails the
      // test instead of hanging it.
      for (long f = 0; f < 60L * 60 * 20 && trace.Named("result_screen").empty(); ++f) {
        bot.Tick();
        world->Step();
      }
      return !trace.Named("result_screen").empty() && trace.Named("result_screen")[0]["won"] == true;
    }
    GameObject* Double() { return world->Find("InGameGUI/LevelSuccessPanel/DoubleCoins"); }
    // The image is checked as well as the active state, since a button can be active yet not
    // drawn.
    bool DoubleShown() {
      GameObject* b = Double();
      return b && b->activeInHierarchy() && b->GetComponent<Image>()->enabled();
    }
    void CloseOverlays(double seconds) { world->StepSeconds(seconds); }
  };

  fs::path dir_;
};

TEST_F(RewardedFlow, AWatchedVideoDoublesTheWonCoinsAndTheDoubledFigureIsSaved) {
  // Kept outside the block because the reopened store is checked against it after the first Run is
  // gone.
  int won = 0;
  {
    Run run(dir_, AdOutcome::Fill);
    ASSERT_TRUE(run.WinLevel());
    won = run.trace.Named("result_screen")[0]["coins"];
    const int after_win = 30 + won;
    ASSERT_EQ(run.world->prefs().GetInt(keys::kTotalCoins), after_win);
    // The level-end interstitial came from the network, and closes by itself.
    ASSERT_FALSE(run.trace.Named("interstitial_shown").empty());
    EXPECT_EQ(run.trace.Named("interstitial_shown")[0]["source"], "network");
    run.CloseOverlays(6);
    ASSERT_TRUE(run.DoubleShown()) << "a video was ready when the screen came up";

    ASSERT_TRUE(run.Double()->GetComponent<Button>()->Press());
    EXPECT_FALSE(run.DoubleShown());
    run.world->StepSeconds(1);
    ASSERT_NE(run.world->Find(SimulatedAdNetwork::kOverlayName), nullptr) << "the video is on screen";
    EXPECT_EQ(run.world->prefs().GetInt(keys::kTotalCoins), after_win) << "nothing is paid before its end";
    run.world->StepSeconds(5);
    EXPECT_EQ(run.world->prefs().GetInt(keys::kTotalCoins), after_win + won);
    // The panel shows the level's coins, not the balance. With 100 won, the balance goes from 130
    // to 230 while the panel reads 200.
    EXPECT_EQ(run.world->Find("InGameGUI/LevelSuccessPanel/Coins")->GetComponent<Text>()->text, std::to_string(2 * won));
    auto paid = run.trace.Named("reward_paid");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0]["role"], "double_coins");
    EXPECT_EQ(paid[0]["amount"], won);
    EXPECT_FALSE(run.Double()->activeSelf());
    run.world->StepSeconds(20);
    EXPECT_EQ(run.trace.Named("reward_paid").size(), 1u) << "paid once";
  }
  // The first Run has been destroyed by now, so this balance can only come from the file on disk.
  Run again(dir_, AdOutcome::Fill);
  EXPECT_EQ(again.world->prefs().GetInt(keys::kTotalCoins), 30 + 2 * won);
}

TEST_F(RewardedFlow, AVideoThatFailsToShowPaysNothing) {
  Run run(dir_, AdOutcome::Fail);
  ASSERT_TRUE(run.WinLevel());
  const int after_win = run.world->prefs().GetInt(keys::kTotalCoins);
  run.CloseOverlays(1);
  // The button is offered even with the failing network: the failure comes when the video is
  // shown, not when it is loaded.
  ASSERT_TRUE(run.DoubleShown());
  run.Double()->GetComponent<Button>()->Press();
  run.world->StepSeconds(10);
  EXPECT_EQ(run.world->prefs().GetInt(keys::kTotalCoins), after_win);
  EXPECT_TRUE(run.trace.Named("reward_paid").empty());
  EXPECT_FALSE(run.trace.Named("ad_show_failed").empty());
  EXPECT_EQ(run.world->Find(SimulatedAdNetwork::kOverlayName), nullptr);
}

}  // namespace
}  // namespace ws::test
