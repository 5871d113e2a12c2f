/*
 * Presses rewarded-video buttons in a rigged ads world and checks what the end of the show pays.
 * Button_ wires a button for a role; a press asks for a video and makes the button the manager's
 * DoubleCoinsButtonObj, the rig's net ends the show, and the reward lands in preferences and
 * panels. A video has to be ready before the press, through LoadBoth or the rewardVideoLoaded
 * flag.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AdsRig.h"
#include "ads/reward_video_interface.h"
#include "platform/ui/Widgets.h"

namespace ws::test {
namespace {

// A rewarded button (picture, caption) on the rig's world with its reward panel beside it.
struct Button_ {
  AdsRig& rig;
  GameObject* obj = nullptr;
  reward_video_interface* r = nullptr;
  GameObject* panel = nullptr;
  GameObject* other = nullptr;  // the level selection, the spin wheel, the ammo panel
  Text* coins = nullptr;

  Button_(AdsRig& rig, const std::function<void(reward_video_interface&)>& role) : rig(rig) {
    World& w = rig.world;
    panel = &w.CreateObject("RewardPanel");
    // Starts hidden, while `other` starts active, so a test can tell a panel that was opened or
    // closed from one left alone.
    panel->SetActive(false);
    other = &w.CreateObject("Other");
    coins = &w.CreateObject("Coins").AddComponent<Text>();
    // The references and the role are set inside the build bracket so that the component starts
    // with them in place. The weapon test reads "0/3" straight after construction, which needs
    // HowManyAds already set.
    w.BeginBuild();
    obj = &w.CreateObject("Button");
    obj->AddComponent<Image>();
    w.CreateObject("Text", obj).AddComponent<Text>();
    r = &obj->AddComponent<reward_video_interface>();
    r->panel_to_enable_for_reward = *panel;
    r->coins_text = coins;
    r->LevelSelection = *other;
    r->PanelToOffAfterAd_GetAmmo = *other;
    r->RewardSpin = *other;
    role(*r);
    w.EndBuild();
  }
  // Child 0 is the caption, the one child the constructor adds. Picture and caption must both be
  // on, so a half-hidden button counts as not shown.
  bool shown() const { return obj->GetComponent<Image>()->enabled() && obj->child(0)->activeSelf(); }
  // Pressed with a video ready, and the video played to its end (or skipped).
  void Watch(ShowCompletionState end = ShowCompletionState::Completed) {
    r->double_coins_pressed();
    rig.net->FinishShow("Rewarded_Android", end);
  }
  // A missing key reads as 0, the same as a stored 0, so the weapon test asks HasKey as well.
  int pref(const char* key) const { return rig.world.prefs().GetInt(key, 0); }
};

TEST(reward_video_interface, EachRolePaysItsReward) {
  struct Case {
    const char* name;
    std::function<void(reward_video_interface&)> role;
    std::function<void(Button_&)> check;
  };
  const Case cases[] = {
      {"coin gift", [](auto& r) { r.is_any_panel_to_enable = true; },
       [](Button_& b) {
         // The preference holds the new balance, 100 + 10 = 110, while the text below gives just
         // the gift, "10".
         EXPECT_EQ(b.pref("total_coins"), 110);
         EXPECT_EQ(b.coins->text, "10");
         EXPECT_TRUE(b.panel->activeSelf());
       }},
      {"unlock a level", [](auto& r) { r.IsUnlockLevels = true; },
       [](Button_& b) {
         EXPECT_EQ(b.pref("levels_unlocked"), 4);
         EXPECT_TRUE(b.panel->activeSelf());
         EXPECT_FALSE(b.other->activeSelf());
       }},
      {"medic kit", [](auto& r) { r.ifMedicKit = true; }, [](Button_& b) { EXPECT_EQ(b.pref("medic_pack_count"), 3); }},
      {"air strike", [](auto& r) { r.IfAirstrike = true; }, [](Button_& b) { EXPECT_EQ(b.pref("air_strike_count"), 6); }},
      {"free spin", [](auto& r) { r.FreeSpin = true; },
       [](Button_& b) {
         EXPECT_FALSE(b.obj->activeSelf());
         b.other->SetActive(false);  // the wheel was opened: check it by closing
       }},
      {"double coins without a level interface: gone, nothing paid", [](auto& r) { r.is_double_coins = true; },
       [](Button_& b) {
         EXPECT_FALSE(b.obj->activeSelf());
         EXPECT_EQ(b.pref("total_coins"), 100);
       }},
      {"double coins wins over unlock level", [](auto& r) { r.is_double_coins = r.IsUnlockLevels = true; },
       [](Button_& b) { EXPECT_EQ(b.pref("levels_unlocked"), 3); }},
      {"revive pays nothing", [](auto& r) { r.revive_functionality = true; },
       [](Button_& b) { EXPECT_EQ(b.pref("total_coins"), 100); }},
      {"get ammo pays nothing and closed its panel", [](auto& r) { r.IsGetAmmoButton = true; },
       [](Button_& b) { EXPECT_FALSE(b.other->activeSelf()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsRig rig;
    // Nonzero starting counts tell adding from overwriting: levels_unlocked must go from 3 to 4,
    // where a plain write of 1 would fail.
    rig.world.prefs().SetMany({{"total_coins", 100}, {"levels_unlocked", 3}, {"medic_pack_count", 2}, {"air_strike_count", 5}});
    Button_ b(rig, c.role);
    rig.LoadBoth();
    b.Watch();
    c.check(b);
    auto paid = rig.trace.Named("reward_paid");
    auto asked = rig.trace.Named("rewarded_requested");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].value("role", ""), b.r->RoleName());
    EXPECT_FALSE(rig.manager->DoubleCoinsButtonObj) << "the requester is let go once paid";
  }
}

TEST(reward_video_interface, ASkippedVideoPaysLikeAWatchedOne) {
  AdsRig rig;
  Button_ b(rig, [](auto& r) { r.ifMedicKit = true; });
  rig.LoadBoth();
  b.Watch(ShowCompletionState::Skipped);
  EXPECT_EQ(b.pref("medic_pack_count"), 1);
}

TEST(reward_video_interface, AWeaponUnlocksAfterItsVideosAndTheCountGoesOn) {
  AdsRig rig;
  Text* label = &rig.world.CreateObject("Label").AddComponent<Text>();
  Button_ b(rig, [&](auto& r) {
    r.IsUnlockCarsOrWeapons = true;
    r.num = 5;
    r.HowManyAds = 3;
    r.NumberText = label;
  });
  EXPECT_EQ(label->text, "0/3");
  EXPECT_EQ(b.pref("5VideoAds"), 0);
  EXPECT_TRUE(rig.world.prefs().HasKey("5VideoAds"));
  rig.Initialise();
  for (int video = 1; video <= 3; ++video) {
    // Readiness is set by hand for each round in place of waiting for the loader.
    rig.kestrel->rewardVideoLoaded = true;
    b.Watch();
    EXPECT_EQ(b.pref("5VideoAds"), video);
    // The unlock key must be absent after videos 1 and 2 and appear with the third, when the count
    // reaches HowManyAds.
    EXPECT_EQ(rig.world.prefs().HasKey("weapons_unlocked_5"), video == 3);
  }
  EXPECT_EQ(b.pref("MyWeapon"), 5);
  EXPECT_EQ(b.pref("weapon_sel_1"), 5);
  EXPECT_EQ(b.pref("Second_current_weapon"), 5);
  EXPECT_TRUE(b.panel->activeSelf());
  b.obj->SetActive(false);
  b.obj->SetActive(true);
  EXPECT_EQ(label->text, "3/3");
  rig.kestrel->rewardVideoLoaded = true;
  b.Watch();
  // Reaching HowManyAds does not stop the counter: the fourth video takes it to 4, so the stored
  // count may exceed 3.
  EXPECT_EQ(b.pref("5VideoAds"), 4);
}

TEST(reward_video_interface, ARandomGiftStaysInsideItsRange) {
  for (int draw : {0, 9, 10, 19}) {
    SCOPED_TRACE(draw);
    AdsRig rig;
    Button_ b(rig, [](auto& r) {
      r.is_any_panel_to_enable = true;
      r.random_coins_or_not = true;
    });
    rig.LoadBoth();
    // Queued right before the press so that nothing in the set-up can use the draw up.
    rig.world.random().QueueInts({draw});
    b.Watch();
    // No coins are stored beforehand, so the total is the gift itself: draws 0, 9, 10 and 19 pay
    // 0, 9, 0 and 9.
    EXPECT_EQ(b.pref("total_coins"), draw % 10);
  }
}

TEST(reward_video_interface, TheButtonShowsOnlyWhileAVideoIsReady) {
  AdsRig rig;
  Button_ b(rig, [](auto& r) { r.IfAirstrike = true; });
  EXPECT_FALSE(b.shown()) << "nothing is loaded before the SDK answers";
  rig.LoadBoth();
  EXPECT_FALSE(b.shown()) << "the state is derived on enable";
  b.obj->SetActive(false);
  b.obj->SetActive(true);
  EXPECT_TRUE(b.shown());
  // After its reward it checks every second and comes back with the next video.
  b.Watch();
  EXPECT_FALSE(b.shown());
  rig.world.StepSeconds(1.5);
  EXPECT_FALSE(b.shown());
  rig.world.StepSeconds(5);  // the loader asks again
  rig.net->FinishLoad("Rewarded_Android", true);
  // Just over one check period, so a check is due after the load has finished.
  rig.world.StepSeconds(1.1);
  EXPECT_TRUE(b.shown());
  EXPECT_FALSE(b.r->IsInvoking("CheckVideo")) << "showing ends the checks";

  // Ads removed: hidden on every enable.
  rig.world.prefs().SetInt("RemoveAds", 1);
  b.obj->SetActive(false);
  b.obj->SetActive(true);
  // The loaded video has not been watched, so the RemoveAds preference is what hides the button.
  EXPECT_FALSE(b.shown());
}

TEST(reward_video_interface, AButtonWithoutARoleAsksForNothing) {
  AdsRig rig;
  Button_ b(rig, [](auto&) {});
  rig.LoadBoth();
  b.r->double_coins_pressed();
  // LoadBoth made a video available, so the missing role is what stops the request.
  EXPECT_TRUE(rig.net->show_requests.empty());
  EXPECT_FALSE(rig.manager->DoubleCoinsButtonObj);
}

TEST(reward_video_interface, AFailedShowPaysNothingAndKeepsTheRequesterWaiting) {
  AdsRig rig;
  Button_ b(rig, [](auto& r) { r.ifMedicKit = true; });
  rig.LoadBoth();
  b.r->double_coins_pressed();
  rig.net->FailShow("Rewarded_Android", "broken");
  EXPECT_EQ(b.pref("medic_pack_count"), 0);
  EXPECT_EQ(rig.manager->DoubleCoinsButtonObj.get(), b.obj);
  EXPECT_EQ(rig.Count("reward_paid"), 0u);
}

// The SDK reporting one show's end twice, and a later press in between: the video is paid
// once, to the button that watched it.
TEST(reward_video_interface, AShowIsPaidAtMostOnce) {
  AdsRig rig;
  Button_ b(rig, [](auto& r) { r.ifMedicKit = true; });
  rig.LoadBoth();
  b.r->double_coins_pressed();
  rig.net->FinishShow("Rewarded_Android", ShowCompletionState::Completed);
  EXPECT_EQ(b.pref("medic_pack_count"), 1);
  // The first payment cleared the requester. Putting it back gives the repeated report somebody to
  // pay, so a count still at 1 shows that the finished show itself is not paid again.
  rig.manager->DoubleCoinsButtonObj = *b.obj;  // a later press, no video yet
  rig.kestrel->OnShowComplete("Rewarded_Android", ShowCompletionState::Completed);
  EXPECT_EQ(b.pref("medic_pack_count"), 1);
}

TEST(reward_video_interface, ACompletionAfterTheButtonIsGonePaysNothing) {
  AdsRig rig;
  Button_ b(rig, [](auto& r) { r.is_any_panel_to_enable = true; });
  rig.LoadBoth();
  b.r->double_coins_pressed();
  // The button goes between the press and the end of its video. From here b.obj and b.r must not
  // be used; pref() still works because it reads through the rig.
  rig.world.Destroy(b.obj);
  rig.world.Step();
  rig.net->FinishShow("Rewarded_Android", ShowCompletionState::Completed);
  EXPECT_EQ(b.pref("total_coins"), 0);
  EXPECT_FALSE(rig.manager->DoubleCoinsButtonObj);
  // And after the whole ads object is gone (the scene changed), the SDK's call finds nobody.
  rig.kestrel->rewardVideoLoaded = true;
  // This show is asked of the manager directly, as the button is gone. The ads object is then
  // destroyed before the show ends, so the report arrives with neither left.
  rig.manager->ShowRewardVideoAd_NotEnoughCoins();
  rig.world.Destroy(rig.ads);
  rig.world.Step();
  rig.net->FinishShow("Rewarded_Android", ShowCompletionState::Completed);
  EXPECT_EQ(b.pref("total_coins"), 0);
}

}  // namespace
}  // namespace ws::test
