#include <gtest/gtest.h>

#include "AdsRig.h"
#include "ads/reward_video_interface.h"

namespace ws::test {
namespace {

TEST(KestrelAds, InitialisationIsAskedOnceAndRepeatsOnlyWarn) {
  AdsRig rig;  // the manager starts it as it wakes
  ASSERT_EQ(rig.net->init_requests.size(), 1u);
  EXPECT_FALSE(rig.net->init_requests[0].test_mode);
  EXPECT_TRUE(rig.kestrel->isInitializing);
  rig.manager->InitializeAds();
  EXPECT_EQ(rig.net->init_requests.size(), 1u);
  rig.net->CompleteInitialization();
  EXPECT_TRUE(rig.kestrel->initializationComplete);
  EXPECT_FALSE(rig.kestrel->isInitializing);
  rig.manager->InitializeAds();
  EXPECT_EQ(rig.net->init_requests.size(), 1u);
  EXPECT_EQ(rig.world.log().Count(LogLevel::Warning), 2u);
}

TEST(KestrelAds, AFailedInitialisationCanBeAskedAgain) {
  AdsRig rig;
  rig.net->FailInitialization(7, "down");
  EXPECT_FALSE(rig.kestrel->isInitializing);
  EXPECT_TRUE(rig.world.log().Count(LogLevel::Error) >= 1);
  rig.kestrel->LoadKestrelAds();  // refused with a warning, no loader
  rig.world.StepSeconds(2);
  EXPECT_TRUE(rig.net->load_requests.empty());
  rig.manager->InitializeAds();
  EXPECT_EQ(rig.net->init_requests.size(), 2u);
}

TEST(KestrelAds, TheLoaderKeepsBothPlacementsLoadedAndStandsStillWhilePaused) {
  AdsRig rig;
  rig.net->CompleteInitialization();
  rig.world.SetTimeScale(0);
  rig.world.StepSeconds(3);
  EXPECT_TRUE(rig.net->load_requests.empty()) << "game time stands still";
  rig.world.SetTimeScale(1);
  rig.world.StepSeconds(1.1);
  ASSERT_EQ(rig.net->load_requests.size(), 2u);
  EXPECT_TRUE(rig.kestrel->isLoadingInterstitial && rig.kestrel->isLoadingRewardVideo);
  // A failed load is asked for again within five seconds; a loaded one is not.
  rig.net->FinishLoad("Interstitial_Android", false, "no fill");
  rig.net->FinishLoad("Rewarded_Android", true);
  EXPECT_FALSE(rig.kestrel->isLoadingInterstitial);
  EXPECT_TRUE(rig.kestrel->rewardVideoLoaded);
  EXPECT_EQ(rig.Count("ad_failed"), 1u);
  EXPECT_EQ(rig.Count("ad_loaded"), 1u);
  rig.world.StepSeconds(5.1);
  ASSERT_EQ(rig.net->load_requests.size(), 3u);
  EXPECT_EQ(rig.net->load_requests[2].placement, "Interstitial_Android");
}

TEST(KestrelAds, ACallbackForAnotherPlacementChangesNoFlag) {
  AdsRig rig;
  rig.net->CompleteInitialization();
  rig.kestrel->OnAdLoaded("Banner_Android");
  EXPECT_FALSE(rig.kestrel->interstitialLoaded || rig.kestrel->rewardVideoLoaded);
  EXPECT_FALSE(rig.kestrel->IsPlacementReady("Banner_Android"));
}

TEST(KestrelAds, EveryShowEndReloads) {
  struct Case {
    const char* name;
    const char* placement;
    bool fail;
  };
  for (const Case& c : {Case{"interstitial shown", "Interstitial_Android", false},
                        Case{"interstitial failed", "Interstitial_Android", true},
                        Case{"video shown", "Rewarded_Android", false},
                        Case{"video failed", "Rewarded_Android", true}}) {
    SCOPED_TRACE(c.name);
    AdsRig rig;
    rig.LoadBoth();
    rig.world.StepSeconds(6);  // the loader has nothing to ask for while both are loaded
    const size_t loads = rig.net->load_requests.size();
    EXPECT_EQ(loads, 2u);
    rig.kestrel->ShowPlacement(c.placement);
    if (c.fail)
      rig.net->FailShow(c.placement, "broken");
    else
      rig.net->FinishShow(c.placement, ShowCompletionState::Completed);
    EXPECT_FALSE(rig.kestrel->IsPlacementReady(c.placement));
    rig.world.StepSeconds(5.1);
    ASSERT_EQ(rig.net->load_requests.size(), loads + 1);
    EXPECT_EQ(rig.net->load_requests.back().placement, c.placement);
  }
}

TEST(KestrelAds, AShowFailureIsLoggedWithTheInterstitialFlag) {
  AdsRig rig;
  rig.LoadBoth();
  rig.kestrel->ShowPlacement("Rewarded_Android");
  rig.net->FailShow("Rewarded_Android", "broken");
  EXPECT_TRUE(rig.world.log().Contains(LogLevel::Error, "Failed to show ad Rewarded_Android: broken   value is True"));
}

}  // namespace
}  // namespace ws::test
