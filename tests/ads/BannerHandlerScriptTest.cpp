#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "ads/BannerHandlerScript.h"
#include "platform/World.h"

namespace ws::test {

// The house banner as the guards reach it: by its type's name, fields and operations.
class custom_banner_timer : public Behaviour {
 public:
  bool CanShowCustomBanner = true;
  bool Called = false;
  int starts = 0, stops = 0;
  void on_btn_banner() {
    if (!CanShowCustomBanner || Called) return;
    Called = true;
    ++starts;
  }
  void disable_all() { ++stops; }
  static void Register(Ops<custom_banner_timer>& ops) {
    ops.add("on_btn_banner", &custom_banner_timer::on_btn_banner).add("disable_all", &custom_banner_timer::disable_all);
    ops.field("CanShowCustomBanner", &custom_banner_timer::CanShowCustomBanner).field("Called", &custom_banner_timer::Called);
  }
};

namespace {

struct GuardRig {
  World world;
  custom_banner_timer* banner = nullptr;
  GameObject* panel = nullptr;
  BannerHandlerScript* guard = nullptr;
  GuardRig(BANNEROPTION option, BANNERTYPE type) {
    banner = &world.CreateObject("Banner").AddComponent<custom_banner_timer>();
    world.BeginBuild();
    panel = &world.CreateObject("Panel");
    guard = &panel->AddComponent<BannerHandlerScript>();
    guard->MyBannerOption = option;
    guard->MyBannerTypeToShow = type;
    guard->banner_script = banner->gameObject();
    world.EndBuild();
  }
};

TEST(BannerHandlerScript, AShowingPanelRestartsTheBannerEvery39Frames) {
  GuardRig rig(BANNEROPTION::ShowBanner, BANNERTYPE::PauseBanner);
  rig.world.StepFrames(39);
  EXPECT_EQ(rig.banner->starts, 0);
  rig.world.Step();  // the 40th running frame
  EXPECT_EQ(rig.banner->starts, 1);
  rig.banner->Called = false;  // something else stopped it
  rig.world.StepFrames(38);
  EXPECT_EQ(rig.banner->starts, 1);
  rig.world.Step();
  EXPECT_EQ(rig.banner->starts, 2);
  // A network banner on screen stops the house one instead.
  AdManager::IsBannerOnScreen = true;
  rig.world.StepFrames(39);
  EXPECT_GE(rig.banner->stops, 1);
}

TEST(BannerHandlerScript, TheDefaultBannerTypeNeverPolls) {
  GuardRig rig(BANNEROPTION::ShowBanner, BANNERTYPE::DefaultBanner);
  rig.world.StepFrames(200);
  EXPECT_EQ(rig.banner->starts, 0);
  EXPECT_FALSE(rig.guard->CanDoCHeck);
}

TEST(BannerHandlerScript, AHidingPanelSwitchesTheBannerOffForTheScene) {
  for (BANNEROPTION option : {BANNEROPTION::HideBanner, BANNEROPTION::NoBanner}) {
    GuardRig rig(option, BANNERTYPE::PauseBanner);
    EXPECT_FALSE(rig.banner->CanShowCustomBanner);
    EXPECT_GE(rig.banner->stops, 1);
    EXPECT_FALSE(rig.guard->CanDoCHeck);
    rig.world.StepFrames(200);
    EXPECT_EQ(rig.banner->starts, 0);
    rig.banner->on_btn_banner();
    EXPECT_EQ(rig.banner->starts, 0) << "no guard can start it again";
  }
}

TEST(BannerHandlerScript, AGuardWithoutABannerPollsNothing) {
  GuardRig rig(BANNEROPTION::ShowBanner, BANNERTYPE::PauseBanner);
  rig.guard->banner_script = {};
  rig.world.StepFrames(100);
  EXPECT_EQ(rig.banner->starts, 0);
  EXPECT_LT(rig.guard->count, 0);
}

}  // namespace
}  // namespace ws::test
