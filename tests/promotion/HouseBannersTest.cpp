/*
 * Exercises the small components that advertise other games: a rotating banner, a rotating icon, a
 * banner set, a store link opener and a component that keeps an object switched on. Each test
 * builds its objects in a World, changes the network, settings, platform or random draws there,
 * and steps time by hand. The two rotating ads are filled by Fill with pictures named after their
 * slots, so a sprite name tells which slot is on show. Queued draws fix the order of slots, and
 * trace events count the changes.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/device/Application.h"
#include "promotion/PromotionRig.h"
#include "promotion/custom_banner.h"
#include "promotion/custom_banner_timer.h"
#include "promotion/make_active_any_way.h"
#include "promotion/native_icon_ad.h"
#include "promotion/open_adv_games.h"

namespace ws::test {
namespace {

// The link is what marks a slot as the game itself. Fill gives such a slot an ordinary name and
// picture, so an ad that judged by those would show it.
constexpr const char* kOwnStoreLink = "market://details?id=com.wavestrike.game";

// Sixteen slots, each icon's picture named after its slot; slot `own` links to this game.
template <class Ad>
void Fill(Ad& ad, int own = 0, int empty = 0) {
  // Slots count from 1, so the defaults of 0 for own and empty match no slot and leave all sixteen
  // usable.
  for (int k = 1; k <= 16; ++k) {
    auto s = std::make_shared<Sprite>();
    s->name = "icon" + std::to_string(k);
    ad.game_images[k] = k == empty ? nullptr : s;
    ad.game_names[k] = "game" + std::to_string(k);
    ad.games_links[k] = k == own ? kOwnStoreLink : "market://details?id=g" + std::to_string(k);
  }
}

// A banner with its strip as a child object, built complete before it starts. own makes one slot
// link to this game, all_own makes every slot do so, and draws are the first random values it will
// get.
struct BannerRig : PromotionRig {
  custom_banner_timer* banner = nullptr;
  GameObject* strip = nullptr;
  explicit BannerRig(int own = 0, std::initializer_list<int> draws = {}, bool all_own = false) {
    const bool ads_object = true;
    if (ads_object) world.CreateObject("Ads").set_tag("ads_obj");
    // Holds back the start of the components until EndBuild, so that the fields, links and draws
    // below are in place when the banner first uses them.
    world.BeginBuild();
    GameObject& root = world.CreateObject("HouseBanner");
    strip = &world.CreateObject("Banner", &root);
    banner = &root.AddComponent<custom_banner_timer>();
    banner->banner_obj = *strip;
    banner->icon = strip->AddComponent<Image>();
    banner->game_name = strip->AddComponent<Text>();
    Fill(*banner, own);
    if (all_own)
      for (int k = 1; k <= 16; ++k) banner->games_links[k] = kOwnStoreLink;
    // Starts hidden, so a strip seen active in a test was switched on by the banner.
    strip->SetActive(false);
    world.random().QueueInts(draws);
    world.EndBuild();
  }
  // Empty while no picture has been set, which is how a test sees that no slot was ever chosen.
  std::string Icon() const { return banner->icon->sprite ? banner->icon->sprite->name : ""; }
};

TEST(custom_banner_timer, ShowsAnotherGameEverySixSecondsOfGameTimeAndNeverTheGameItself) {
  BannerRig rig(7, {3, 7, 7, 9});  // the start's draw, then two draws of the own slot
  rig.world.Step();
  EXPECT_TRUE(rig.banner->Called);
  EXPECT_TRUE(rig.strip->activeSelf());
  EXPECT_EQ(rig.Icon(), "icon9");
  EXPECT_EQ(rig.banner->game_name->text, "game9");
  // The event is written for the slot finally shown. The 3 drawn at the start and the two rejected
  // 7s leave no event, so the first one is 9.
  EXPECT_EQ(rig.trace.Named("banner_slot").at(0)["slot"], 9);

  // The queued draws are used up by now, so these slots come from the generator itself. Fifteen
  // slots are allowed, and the bound of more than 10 leaves room for repeats.
  std::set<int> seen;
  for (int cycle = 0; cycle < 60; ++cycle) {
    rig.world.StepSeconds(custom_banner_timer::kCycleSeconds);
    seen.insert(rig.banner->rand);
  }
  // One from the start and one for each of the 60 cycles.
  EXPECT_EQ(rig.Events("banner_slot"), 61u) << "one new slot every six seconds";
  EXPECT_EQ(seen.count(7), 0u);
  EXPECT_GT(seen.size(), 10u);

  rig.world.SetTimeScale(0);
  const std::string frozen = rig.Icon();
  const size_t events = rig.Events("banner_slot");
  // Would be five cycles if the wait ran on real time.
  rig.world.StepSeconds(30);
  EXPECT_EQ(rig.Events("banner_slot"), events) << "game time stands still";
  EXPECT_EQ(rig.Icon(), frozen);
  rig.world.SetTimeScale(1);
  // Slightly more than one cycle, so that a single change falls inside it without depending on the
  // exact frame.
  rig.world.StepSeconds(6.1);
  EXPECT_EQ(rig.Events("banner_slot"), events + 1);
}

TEST(custom_banner_timer, ACatalogueOfOnlyTheGameItselfEndsTheRedrawAndKeepsTheBanner) {
  // With all sixteen links its own, no draw can be accepted. The search for another slot has to
  // give up after a bounded number of tries, or the frame would never end.
  BannerRig rig(0, {}, true);
  rig.world.StepFrames(2);
  EXPECT_TRUE(rig.strip->activeSelf());
  EXPECT_EQ(rig.Icon(), "");
  ASSERT_EQ(rig.Events("redraw_bound_reached"), 1u);
  EXPECT_EQ(rig.trace.Named("redraw_bound_reached")[0]["which"], "banner");
  rig.world.StepSeconds(6.1);
  EXPECT_EQ(rig.Events("redraw_bound_reached"), 2u) << "the rotation goes on";
}

TEST(custom_banner_timer, RefusesToRunWithoutNetworkWithAdsRemovedOrOnceSwitchedOff) {
  struct Case {
    const char* name;
    std::function<void(BannerRig&)> before;
  };
  const Case cases[] = {
      {"no network", [](BannerRig& r) { r.world.app().internetReachability = NetworkReachability::NotReachable; }},
      {"ads removed", [](BannerRig& r) { r.world.prefs().SetInt("RemoveAds", 1); }},
      {"switched off by a guard", [](BannerRig& r) { r.banner->CanShowCustomBanner = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BannerRig rig;
    rig.world.Step();
    // Shows that the banner ran before the condition was set, so the refusal below is due to that
    // condition.
    ASSERT_TRUE(rig.strip->activeSelf());
    c.before(rig);
    // The banner is already running, so it is stopped first; on_btn_banner then has to refuse a
    // fresh start.
    rig.banner->StopBanner();
    rig.banner->on_btn_banner();
    EXPECT_FALSE(rig.banner->Called);
    EXPECT_FALSE(rig.strip->activeSelf());
    const size_t shown = rig.Events("banner_slot");
    // Covers two full cycles of six seconds, so a rotation left running would have added an event.
    rig.world.StepSeconds(13);
    EXPECT_EQ(rig.Events("banner_slot"), shown);
  }
}

TEST(custom_banner_timer, ItsCloseButtonStopsItAndATapOpensTheShownGame) {
  BannerRig rig;
  rig.world.Step();
  rig.banner->open_link();
  // No draw is queued here, so the expected link is built from whichever slot was drawn.
  EXPECT_EQ(rig.world.app().recordedLinks().at(0), "market://details?id=g" + std::to_string(rig.banner->rand));
  rig.banner->close_btn_banner();
  EXPECT_FALSE(rig.strip->activeSelf());
  EXPECT_FALSE(rig.banner->Called);
  rig.banner->on_btn_banner();
  EXPECT_TRUE(rig.strip->activeSelf()) << "a guard that wants the banner starts it again";
}

// A single object that carries the ad, its picture and its text. empty names a slot without a
// picture, which ends the rotation when drawn.
struct IconRig : PromotionRig {
  native_icon_ad* ad = nullptr;
  explicit IconRig(int own = 0, int empty = 0, std::initializer_list<int> draws = {}) {
    world.CreateObject("Ads").set_tag("ads_obj");
    world.BeginBuild();
    GameObject& o = world.CreateObject("IconAd");
    ad = &o.AddComponent<native_icon_ad>();
    ad->icon = o.AddComponent<Image>();
    ad->game_name = o.AddComponent<Text>();
    Fill(*ad, own, empty);
    world.random().QueueInts(draws);
    world.EndBuild();
  }
  std::string Icon() const { return ad->icon->sprite ? ad->icon->sprite->name : ""; }
};

TEST(native_icon_ad, ChangesEveryTwoSecondsKeepsItsIconOnTheOwnSlotAndStopsOnAnEmptyOne) {
  // One draw for each change: 2 is shown, 7 is the own game and leaves icon2 up until the next
  // change, 5 is shown, and 12 has no picture. Unlike the banner, this ad does not draw again at
  // once when it hits its own slot.
  IconRig rig(7, 12, {2, 7, 5, 12});
  rig.world.Step();
  EXPECT_EQ(rig.Icon(), "icon2");
  // The extra hundredth carries the clock just past the first change, and the steps of 2.0 below
  // keep that margin.
  rig.world.StepSeconds(2.01);
  EXPECT_EQ(rig.ad->rand, 7);
  EXPECT_EQ(rig.Icon(), "icon2") << "the own game is not shown";
  rig.world.StepSeconds(2.0);
  EXPECT_EQ(rig.Icon(), "icon5");
  EXPECT_EQ(rig.ad->game_name->text, "game5");
  rig.world.StepSeconds(2.0);
  EXPECT_EQ(rig.ad->rand, 12);
  rig.world.StepSeconds(20);
  EXPECT_EQ(rig.ad->rand, 12) << "stopped on the empty slot";
  rig.ad->gameObject().SetActive(false);
  // Queued before the object is switched on, because enabling draws and shows a slot immediately;
  // no frame is stepped before the check.
  rig.world.random().QueueInts({3});
  rig.ad->gameObject().SetActive(true);
  EXPECT_EQ(rig.Icon(), "icon3") << "enabled again, it runs again";
}

TEST(native_icon_ad, SwitchesItselfOffWithoutNetworkOrAdsObject) {
  IconRig offline;
  offline.world.app().internetReachability = NetworkReachability::NotReachable;
  // Off and on again, so that the check made on enabling runs with the network gone.
  offline.ad->gameObject().SetActive(false);
  offline.ad->gameObject().SetActive(true);
  EXPECT_FALSE(offline.ad->gameObject().activeSelf());

  // A bare World has no object tagged ads_obj. Added outside a build, the component starts at once
  // and switches its object off without a step.
  World world;
  GameObject& o = world.CreateObject("IconAd");
  o.AddComponent<native_icon_ad>();
  EXPECT_FALSE(o.activeSelf()) << "no ads object";
}

TEST(custom_banner, ShowsOneBannerOnRequestAndEndsItsEnableWithAllHidden) {
  World world;
  world.BeginBuild();
  GameObject& set = world.CreateObject("BannerSet");
  auto& b = set.AddComponent<custom_banner>();
  for (int i = 0; i < 3; ++i) b.banners.push_back(world.CreateObject("B" + std::to_string(i), &set));
  world.EndBuild();
  EXPECT_EQ(set.tag(), "custom_banner");
  for (auto& r : b.banners) EXPECT_FALSE(r.get()->activeSelf());
  // The draw is an index into banners, counted from 0. The rounds follow one another without a
  // reset, so each must also hide the banner of the round before.
  for (int pick : {0, 2, 1}) {
    world.random().QueueInts({pick});
    b.screen_change();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(b.banners[i].get()->activeSelf(), i == pick) << pick;
  }
  // Takes a bare package name and puts the store prefix in front.
  b.open_link("com.example.other");
  EXPECT_EQ(world.app().recordedLinks().back(), "market://details?id=com.example.other");
}

TEST(open_adv_games, OpensTheStoreOfThePlatformAndNothingElsewhere) {
  struct Case {
    RuntimePlatform platform;
    std::vector<std::string> links;
  };
  const Case cases[] = {
      {RuntimePlatform::Android, {"market://details?id=pkg"}},
      {RuntimePlatform::WindowsPlayer, {"market://details?id=pkg"}},
      {RuntimePlatform::IPhonePlayer, {"itms-apps://apps/idpkg"}},
      {RuntimePlatform::Editor, {}},
      {RuntimePlatform::Other, {}},
  };
  // A new World for each row, since recorded links add up within one.
  for (const Case& c : cases) {
    World world;
    world.app().platform = c.platform;
    world.CreateObject("O").AddComponent<open_adv_games>().open_link("pkg");
    EXPECT_EQ(world.app().recordedLinks(), c.links);
  }
}

TEST(make_active_any_way, KeepsItsObjectOnUnlessAdsAreRemovedWithoutARemoteSetting) {
  struct Case {
    int remove_ads;
    bool to_make_active;
    bool kept_on;
  };
  // Only ads removed together with to_make_active true leaves the object off. With to_make_active
  // false it is kept on even though ads are removed.
  for (Case c : {Case{0, true, true}, Case{1, true, false}, Case{1, false, true}}) {
    World world;
    world.prefs().SetInt("RemoveAds", c.remove_ads);
    GameObject& mark = world.CreateObject("Mark");
    mark.SetActive(false);
    auto& keep = world.CreateObject("Keeper").AddComponent<make_active_any_way>();
    keep.gameobject_must_need_active = mark;
    keep.to_make_active = c.to_make_active;
    world.Step();
    EXPECT_EQ(mark.activeSelf(), c.kept_on);
    // Switched off by hand a second time, to show that the component acts on each frame and not
    // just at its start.
    mark.SetActive(false);
    world.Step();
    EXPECT_EQ(mark.activeSelf(), c.kept_on) << "switched back on the next frame";
  }
}

}  // namespace
}  // namespace ws::test
