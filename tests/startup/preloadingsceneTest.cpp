/*
 * Checks the first scene from an empty or used settings store through to the menu. Its start step
 * writes missing defaults, then either opens the consent dialog or, if an answer is stored, shows
 * the loading bar. yes_consent stores the answer, passes it to the ad network and starts the bar,
 * whose end releases the menu load. Options given to FirstRig's configure run after creation but
 * before the start step, which is when testing mode still counts.
 */
#include "startup/preloadingscene.h"

#include <gtest/gtest.h>

#include "startup/GameManager1.h"
#include "startup/LogController.h"
#include "startup/StartupFixture.h"

namespace ws::test {
namespace {

using json = nlohmann::ordered_json;

// One expected setting_written event. The type is compared separately because JSON treats 1 and
// 1.0 as equal.
struct Expected {
  const char* key;
  const char* type;
  json value;
};

// What an empty store receives, write by write. The second "which_country" of the sequence
// finds the key present and writes nothing.
const std::vector<Expected> kFirstRun = {
    {"level_no_1_fail_count", "int", 1},   {"level_no_2_fail_count", "int", 1},
    {"level_no_3_fail_count", "int", 1},   {"level_no_4_fail_count", "int", 1},
    {"level_no_5_fail_count", "int", 1},   {"stars_value1", "string", std::string(61, '0')},
    {"stars_value2", "string", std::string(61, '0')},
    {"stars_value3", "string", std::string(61, '0')},
    {"tutorial", "int", 0},                {"weapons_unlocked_1", "int", 1},
    {"Admob_ad_count", "int", 1},          {"Kestrel_ad_count", "int", 1},
    {"Home_ad_count", "int", 1},           {"Reward_ad_count", "int", 1},
    {"level_start_count", "int", 1},       {"consent", "int", -1},
    {"which_country", "string", ""},       {"fake_loading_time_factor", "float", 6.0},
    {"total_coins", "int", 30},            {"level_end_total_fps", "float", 60.0},
    {"levels_unlocked", "int", 1},         {"levels_rampmode_unlocked", "int", 1},
    {"levels_promode_unlocked", "int", 1}, {"air_strike_count", "int", 2},
    {"medic_pack_count", "int", 3},        {"yes_no_rate_us", "int", -1},
    {"sound_value", "float", 0.5},         {"music_value", "float", 0.5},
    {"grenade_count", "int", 2},           {"tut", "int", 0},
    {"rate_us_pressed", "int", 0},         {"sen_value", "float", 0.5},
};

// Counts exact matches at debug level, so a line logged twice is noticed as well as a missing one.
size_t DebugLines(World& w, const std::string& text) {
  size_t n = 0;
  for (auto& e : w.log().entries()) n += e.level == LogLevel::Debug && e.text == text;
  return n;
}

TEST(preloadingscene, FirstRunWritesTheDefaultsInOrder) {
  World w;
  // This has to follow the World, since a new one starts with debug lines off and "dddd" would not
  // be logged.
  LogController::can_show_logs = true;
  WriteLog log;
  log.Attach(w);
  FirstRig rig(w);
  w.Step();

  // Fatal on a mismatch, because the loop below indexes both lists with the same counter.
  ASSERT_EQ(log.writes.size(), kFirstRun.size());
  for (size_t i = 0; i < kFirstRun.size(); ++i) {
    SCOPED_TRACE(kFirstRun[i].key);
    EXPECT_EQ(log.writes[i].key, kFirstRun[i].key);
    EXPECT_EQ(log.writes[i].type, kFirstRun[i].type);
    EXPECT_EQ(log.writes[i].value, kFirstRun[i].value);
  }
  // Start-up leaves these keys absent; PlayerConsent, for one, appears only once the question is
  // answered.
  for (const char* later : {"Music", "Sound", "PlayerConsent", "language_selected", "weapon_sel_1"})
    EXPECT_FALSE(w.prefs().HasKey(later)) << later;
  EXPECT_FLOAT_EQ(GameManager1::sound_volume, 0.5f);
  EXPECT_FLOAT_EQ(GameManager1::music_volume, 0.5f);
  EXPECT_EQ(DebugLines(w, "dddd"), 1u);  // with the first "sound_value"
}

TEST(preloadingscene, SecondRunOverwritesOnlyTheStartingGun) {
  // A store from an earlier run in which every default has since changed.
  auto store = std::make_unique<MemoryStore>();
  // Moves each value away from its default so that an overwrite would show: total_coins becomes 30
  // + 7 = 37 and sound_value 0.5 + 1.5 = 2.0. The store is filled before the world and its trace
  // exist, so these writes are not in the log.
  for (auto& e : kFirstRun) {
    if (e.value.is_string())
      store->SetString(e.key, "changed");
    else if (std::string(e.type) == "float")
      store->SetFloat(e.key, e.value.get<float>() + 1.5f);
    else
      store->SetInt(e.key, e.value.get<int>() + 7);
  }
  // Replaces the 8 left by the loop with a locked gun, to show that start-up writes 1 even over an
  // existing key.
  store->SetInt("weapons_unlocked_1", 0);
  store->SetInt("PlayerConsent", 1);
  WorldOptions o;
  o.store = std::move(store);
  World w(std::move(o));
  LogController::can_show_logs = true;
  WriteLog log;
  log.Attach(w);
  FirstRig rig(w);
  w.Step();

  ASSERT_EQ(log.writes.size(), 1u);
  EXPECT_EQ(DebugLines(w, "dddd"), 0u);
  EXPECT_EQ(log.writes[0].key, "weapons_unlocked_1");
  EXPECT_EQ(w.prefs().GetInt("weapons_unlocked_1"), 1);
  EXPECT_EQ(w.prefs().GetInt("total_coins"), 37);
  EXPECT_EQ(w.prefs().GetString("stars_value2"), "changed");
  EXPECT_FLOAT_EQ(w.prefs().GetFloat("sound_value"), 2.0f);
  // Volumes came from the store, not from the first-run branch.
  EXPECT_FLOAT_EQ(GameManager1::sound_volume, 0.0f);
  EXPECT_FLOAT_EQ(GameManager1::music_volume, 0.0f);
}

TEST(preloadingscene, StartingCoinsAndCountrySwitch) {
  struct Case {
    const char* name;
    std::function<void(preloadingscene&)> configure;
    int coins;
    bool ignore_country;
  };
  // Coins are the balance written into an empty store. Testing mode raises it to 999999 unless
  // doNotIncreaseCoins is set, which gives 20; the country switch goes on in both cases.
  const std::vector<Case> cases = {
      {"plain", nullptr, 30, false},
      {"testing", [](preloadingscene& p) { p.MakeTestingModeEnable(); }, 999999, true},
      {"testing, no increase",
       [](preloadingscene& p) {
         p.doNotIncreaseCoins = true;
         p.MakeTestingModeEnable();
       },
       20, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    // The plain case passes an empty function, which the rig skips.
    FirstRig rig(w, {.configure = c.configure});
    w.Step();
    EXPECT_EQ(w.prefs().GetInt("total_coins"), c.coins);
    EXPECT_EQ(preloadingscene::ignore_country, c.ignore_country);
  }
}

TEST(preloadingscene, SceneSetSwitchIsClearedOnCreation) {
  World w;
  w.BeginBuild();
  auto& p = w.CreateObject("Preloader").AddComponent<preloadingscene>();
  p.can_ignour_country = true;
  // Until EndBuild runs the creation work, the fields still hold their constructed or scene-set
  // values; creation then clears the switch and raises the coins from 10 to 30.
  EXPECT_EQ(p.default_coins, 10);
  w.EndBuild();
  EXPECT_FALSE(p.can_ignour_country);
  EXPECT_EQ(p.default_coins, 30);
}

TEST(preloadingscene, TestingModeAfterStartChangesNothing) {
  World w;
  FirstRig rig(w);
  w.Step();
  // The start step has already written the balance and settled ignore_country, so this call comes
  // too late.
  rig.first->MakeTestingModeEnable();
  w.Step();
  EXPECT_EQ(w.prefs().GetInt("total_coins"), 30);
  EXPECT_FALSE(preloadingscene::ignore_country);
}

TEST(preloadingscene, ExistingBalanceIsKept) {
  World w;
  // A stored 0 counts as a balance, so even testing mode's 999999 does not replace it.
  w.prefs().SetInt("total_coins", 0);
  FirstRig rig(w, {.configure = [](preloadingscene& p) { p.MakeTestingModeEnable(); }});
  w.Step();
  EXPECT_EQ(w.prefs().GetInt("total_coins"), 0);
}

TEST(preloadingscene, RateUsQuestionFollowsTheSceneSwitch) {
  // The -1 is the ordinary default; the scene switch makes start-up store 1 instead.
  for (auto [direct, expected] : {std::pair{false, -1}, std::pair{true, 1}}) {
    World w;
    FirstRig rig(w, {.configure = [direct](preloadingscene& p) { p.can_show_direct_rate_us = direct; }});
    w.Step();
    EXPECT_EQ(w.prefs().GetInt("yes_no_rate_us"), expected) << direct;
  }
}

TEST(preloadingscene, EitherAnswerReachesTheMenuAfterTheBar) {
  for (auto [answer, text, stored] : {std::tuple{true, "true", 1}, std::tuple{false, "false", 0}}) {
    SCOPED_TRACE(text);
    World w;
    FirstRig rig(w);
    w.Step();
    EXPECT_TRUE(rig.dialog->activeSelf());
    EXPECT_FALSE(rig.panel->activeSelf());

    // Nothing moves on while the question is open.
    w.StepSeconds(10);
    EXPECT_FALSE(rig.in_menu());
    EXPECT_FALSE(rig.panel->activeSelf());
    EXPECT_FALSE(w.prefs().HasKey("PlayerConsent"));

    // The checks that follow run without a step, so storing, telling the network, swapping dialog
    // for panel and clicking must all happen inside this call.
    rig.first->yes_consent(answer);
    // The fallback of -5 tells a missing key from a refusal, which is stored as 0.
    EXPECT_EQ(w.prefs().GetInt("PlayerConsent", -5), stored);
    const MetaData* gdpr = rig.net->Current("gdpr");
    ASSERT_NE(gdpr, nullptr);
    EXPECT_EQ(gdpr->entries.at("consent"), text);
    EXPECT_FALSE(rig.dialog->activeSelf());
    EXPECT_TRUE(rig.panel->activeSelf());
    EXPECT_EQ(rig.camera->count("Click"), 1u);

    // The bar takes 5 seconds: 4.9 is just short of it, and the further 0.2 makes 5.1.
    w.StepSeconds(4.9);
    EXPECT_FALSE(rig.in_menu());
    w.StepSeconds(0.2);
    EXPECT_TRUE(rig.in_menu());
  }
}

TEST(preloadingscene, AnsweredBeforeMeansNoDialogAndTheBarStartsAtOnce) {
  World w;
  w.prefs().SetInt("PlayerConsent", 0);  // a refusal counts as an answer
  FirstRig rig(w);
  w.Step();
  EXPECT_FALSE(rig.dialog->activeSelf());
  EXPECT_TRUE(rig.panel->activeSelf());
  EXPECT_EQ(rig.camera->count("Click"), 0u);
  w.StepSeconds(5.1);
  EXPECT_TRUE(rig.in_menu());
}

TEST(preloadingscene, ConsentAsksForAdInitialisation) {
  struct Case {
    const char* name;
    bool with_ads_obj;
    bool ads_manager;
    size_t direct_requests;
    size_t manager_requests;
  };
  // The scene asks by sending InitializeAds to the ads object and makes no request to the network
  // itself, so direct_requests is 0 throughout. A missing object or one that does not answer must
  // not keep the menu from opening.
  for (auto c : {Case{"no ads object", false, false, 0, 0}, Case{"ads object alone", true, false, 0, 0},
                 Case{"ad manager present", true, true, 0, 1}}) {
    SCOPED_TRACE(c.name);
    World w;
    FirstRigOptions o;
    o.with_ads_obj = c.with_ads_obj;
    o.ads_manager = c.ads_manager;
    FirstRig rig(w, o);
    w.Step();
    rig.first->yes_consent(true);
    EXPECT_EQ(rig.net->init_requests.size(), c.direct_requests);
    // Null unless the case adds an ad manager.
    if (rig.ads) {
      EXPECT_EQ(rig.ads->count("InitializeAds"), c.manager_requests);
    }
    w.StepSeconds(5.1);
    EXPECT_TRUE(rig.in_menu());
  }
}

TEST(preloadingscene, ReleaseBeforeTheLoadExistsIsHarmless) {
  World w;
  // configure runs before the start step, so now_start finds no load to release.
  FirstRig rig(w, {.configure = [](preloadingscene& p) { p.now_start(); }});
  EXPECT_EQ(rig.first->asyncOperation, nullptr);
  w.Step();
  ASSERT_NE(rig.first->asyncOperation, nullptr);
  // The early release is not remembered: the load created afterwards is still held back for the
  // bar.
  EXPECT_FALSE(rig.first->asyncOperation->allowSceneActivation);
}

}  // namespace
}  // namespace ws::test
