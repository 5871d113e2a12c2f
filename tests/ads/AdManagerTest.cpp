#include <gtest/gtest.h>

#include "AdsRig.h"
#include "ads/AdRequests.h"

namespace ws::test {
namespace {

using IT = INTERSTITIALTYPE;

std::string ShownSource(const AdsRig& rig) {
  auto shown = rig.trace.Named("interstitial_shown");
  return shown.empty() ? "none" : shown.back().value("source", "");
}

TEST(AdManager, OccasionGates) {
  struct Case {
    const char* name;
    IT occasion;
    bool date_check;
    int remove_ads;
    bool reachable;
    bool dev_release;
    int setting;
    int levels;
    bool net_ready;
    const char* source;  // "network", "house" or "none"
    const char* reason;
  };
  const Case cases[] = {
      {"level end shows the ready network ad", IT::LevelEndInterstitial, false, 0, true, false, 0, 1, true, "network", "open"},
      {"level end falls back to the house ad", IT::LevelEndInterstitial, false, 0, true, false, 0, 1, false, "house", "open"},
      {"ads removed: nothing", IT::LevelEndInterstitial, false, 1, true, true, 2, 9, true, "none", "remove_ads"},
      {"no network: nothing", IT::LevelEndInterstitial, false, 0, false, true, 2, 9, true, "none", "not_reachable"},
      {"date check before the switch answered", IT::LevelStartInterstitial, true, 0, true, false, 0, 9, true, "none",
       "read_date_not_reached"},
      {"level start after the switch, at level 1", IT::LevelStartInterstitial, true, 0, true, true, 1, 1, true, "network",
       "open"},
      {"pause with 3 levels and setting 1", IT::PauseInterstitial, true, 0, true, true, 1, 3, true, "none", "early_levels"},
      {"pause with 4 levels", IT::PauseInterstitial, true, 0, true, true, 1, 4, true, "network", "open"},
      {"pause with setting 2 at level 1", IT::PauseInterstitial, true, 0, true, true, 2, 1, false, "house", "open"},
      {"settings with 3 levels", IT::SettingsInterstitial, true, 0, true, true, 1, 3, true, "none", "early_levels"},
      {"exit with 4 levels", IT::ExitInterstitial, true, 0, true, true, 1, 4, true, "network", "open"},
      {"simple needs the open gate", IT::SimpleInterstitial, false, 0, true, false, 0, 3, true, "none", "early_levels"},
      {"simple goes to the house without the network", IT::SimpleInterstitial, false, 0, true, false, 0, 4, true, "house",
       "open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsRig rig;
    if (c.net_ready) rig.LoadBoth(); else rig.Initialise();
    rig.world.prefs().SetInt("RemoveAds", c.remove_ads);
    rig.world.prefs().SetInt("levels_unlocked", c.levels);
    rig.world.app().internetReachability = c.reachable ? NetworkReachability::ViaLocalArea : NetworkReachability::NotReachable;
    read_date::dev_release = c.dev_release;
    read_date::MyAdSettingValue = c.setting;
    const size_t shows = rig.net->show_requests.size();

    RequestInterstitial(rig.world, *rig.ads, c.occasion, c.date_check);

    auto gate = rig.trace.Named("interstitial_gate");
    ASSERT_EQ(gate.size(), 1u);
    EXPECT_EQ(gate[0].value("reason", ""), c.reason);
    EXPECT_EQ(gate[0].value("passed", false), std::string(c.reason) == "open");
    EXPECT_EQ(ShownSource(rig), c.source);
    EXPECT_EQ(rig.net->show_requests.size() - shows, std::string(c.source) == "network" ? 1u : 0u);
    EXPECT_EQ(rig.house->shown, std::string(c.source) == "house" ? 1 : 0);
  }
}

TEST(AdManager, PriorityListsAreWalkedInOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> list;
    bool net_ready;
    int house;
    size_t shows;
    size_t loads;  // interstitial loads asked for by the walk
  };
  const Case cases[] = {
      {"default, ready", {"Kestrel", "Server"}, true, 0, 1, 0},
      {"default, not ready: load and house", {"Kestrel", "Server"}, false, 1, 0, 1},
      {"house first never reaches the network", {"Server", "Kestrel"}, true, 1, 0, 0},
      {"network alone, not ready: nothing but a load", {"Kestrel"}, false, 0, 0, 1},
      {"empty list", {}, true, 0, 0, 0},
      {"unknown entries are skipped", {"Other", "", "Server"}, true, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsRig rig;
    if (c.net_ready) rig.LoadBoth(); else rig.Initialise();
    rig.manager->LevelEndInitPriority = c.list;
    const size_t loads = rig.net->load_requests.size();
    rig.manager->ShowInterstitial(IT::LevelEndInterstitial, false);
    EXPECT_EQ(rig.house->shown, c.house);
    EXPECT_EQ(rig.net->show_requests.size(), c.shows);
    EXPECT_EQ(rig.net->load_requests.size() - loads, c.loads);
    EXPECT_EQ(rig.Count("interstitial_not_shown"), c.house == 0 && c.shows == 0 ? 1u : 0u);
  }
}

TEST(AdManager, BeforeInitialisationEveryWalkFallsThroughToTheHouse) {
  AdsRig rig;
  rig.manager->ShowInterstitial(IT::LevelEndInterstitial, false);
  EXPECT_EQ(rig.house->shown, 1);
  EXPECT_TRUE(rig.net->show_requests.empty());
  EXPECT_TRUE(rig.world.log().Contains(LogLevel::Warning, "Cannot check placement readiness before initialization completes."));
}

TEST(AdManager, TheTraceSaysWhetherAHouseInterstitialTookTheRequest) {
  AdsRig rig;
  rig.manager->ShowInterstitial(IT::LevelEndInterstitial, false);
  EXPECT_TRUE(rig.trace.Named("interstitial_shown").back().value("delivered", false));
  rig.world.Destroy(&rig.house->gameObject());
  rig.world.Step();
  rig.manager->ShowInterstitial(IT::LevelEndInterstitial, false);
  EXPECT_FALSE(rig.trace.Named("interstitial_shown").back().value("delivered", true));
}

TEST(AdManager, DebugBuildsSendHalfTheMenuOccasionsStraightToTheHouse) {
  int house = 0, gated = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    AdsRig rig(/*debug_build=*/true);
    rig.world.random().Seed(seed);
    read_date::dev_release = true;
    rig.world.prefs().SetInt("levels_unlocked", 1);  // the level gate is closed
    rig.manager->ShowInterstitial(IT::SettingsInterstitial, true);
    house += rig.house->shown;
    gated += rig.trace.Named("interstitial_gate").back().value("reason", "") == std::string("early_levels");
  }
  EXPECT_EQ(house + gated, 40);
  EXPECT_GT(house, 8);
  EXPECT_GT(gated, 8);
  // A release build never does.
  AdsRig release;
  read_date::dev_release = true;
  for (int i = 0; i < 20; ++i) release.manager->ShowInterstitial(IT::ExitInterstitial, true);
  EXPECT_EQ(release.house->shown, 0);
}

TEST(AdManager, RewardedReadinessAndShow) {
  AdsRig rig;
  rig.Initialise();
  EXPECT_FALSE(rig.manager->IsRewardedVideiLoaded_NotEnoughCoins());
  rig.net->FinishLoad(rig.kestrel->RewardVideoString, true);
  EXPECT_TRUE(rig.manager->IsRewardedVideiLoaded_NotEnoughCoins());
  EXPECT_TRUE(rig.manager->IsRewardedVideiLoaded_Victory());
  rig.world.prefs().SetInt("RemoveAds", 1);
  EXPECT_FALSE(rig.manager->IsRewardedVideiLoaded_Victory());
  rig.world.prefs().SetInt("RemoveAds", 0);
  rig.world.app().internetReachability = NetworkReachability::NotReachable;
  EXPECT_FALSE(rig.manager->IsRewardedVideiLoaded_NotEnoughCoins());
  rig.world.app().internetReachability = NetworkReachability::ViaCarrier;

  rig.manager->DoubleCoinsButtonObj = *rig.ads;
  rig.manager->ShowRewardVideoAd_NotEnoughCoins();
  ASSERT_EQ(rig.net->show_requests.size(), 1u);
  EXPECT_EQ(rig.net->show_requests[0].placement, "Rewarded_Android");
  EXPECT_TRUE(rig.manager->IsInvoking("LoadKestrelAds"));

  // Not ready: the waiting button is let go and nothing is asked of the SDK.
  rig.net->FinishShow("Rewarded_Android", ShowCompletionState::Completed);
  rig.manager->DoubleCoinsButtonObj = *rig.ads;
  rig.manager->ShowRewardVideoAd_NotEnoughCoins();
  EXPECT_EQ(rig.net->show_requests.size(), 1u);
  EXPECT_FALSE(rig.manager->DoubleCoinsButtonObj);
}

}  // namespace
}  // namespace ws::test
