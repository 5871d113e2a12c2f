/*
 * Builds a main menu in a MenuRig and checks which panel is shown, what is saved and what other
 * objects are sent. What decides the first panel must be set before Build(): without a saved
 * language the menu opens on the languages, otherwise on the main panel, or on the levels if
 * GameManager1::make_weapon_selection is set. Button presses arrive as direct calls or by name
 * through SendMessage. State kept in statics lives outside the rig, so tests that depend on a
 * start value set it themselves. Small behaviours with registered ops play the loading panel, the
 * switch button, the ads object and the stores.
 */
#include <gtest/gtest.h>

#include "level/GameManager.h"
#include "menus/LevelUnlockedHandler.h"
#include "platform/device/Application.h"
#include "promotion/links.h"
#include "startup/GameManager1.h"
#include "startup/SavedKeys.h"
#include "menus/MenuFixture.h"

namespace ws::test {
namespace {

TEST(main_menu_1, FirstStartAsksForTheLanguageOnceAndLaterStartsShowTheMainPanel) {
  MenuRig first;
  first.Build();
  EXPECT_EQ(first.Shown(), "Languages");
  // Build() already writes language 1, so a player who leaves without choosing is not asked again
  // at the next start.
  EXPECT_EQ(first.w.prefs().GetInt(keys::kLanguageSelected, -1), 1);  // before any choice is made
  EXPECT_EQ(first.w.prefs().GetInt(keys::kLevelsUnlocked), 1);
  EXPECT_EQ(first.menu->levels_unlocked, 1);
  EXPECT_EQ(main_menu_1::instance, first.menu);

  MenuRig second;
  // Both saved values differ from the first-start ones, so a start that wrote its defaults over
  // them would be noticed.
  second.w.prefs().SetInt(keys::kLanguageSelected, 3);
  second.w.prefs().SetInt(keys::kLevelsUnlocked, 7);
  second.Build();
  EXPECT_EQ(second.Shown(), "Main");
  EXPECT_EQ(second.w.prefs().GetInt(keys::kLanguageSelected), 3);
  EXPECT_EQ(second.menu->levels_unlocked, 7);
  EXPECT_EQ(second.w.app().sleepTimeout, SleepTimeout::NeverSleep);
  EXPECT_EQ(second.w.app().targetFrameRate, 60);
}

TEST(main_menu_1, BackFromNextAtALevelEndOpensTheLevelsOnce) {
  MenuRig after_next;
  // With a language saved, the language question cannot be what decides the first panel.
  after_next.w.prefs().SetInt(keys::kLanguageSelected, 1);
  GameManager1::make_weapon_selection = true;
  after_next.Build();
  EXPECT_EQ(after_next.Shown(), "Levels");
  // Build() uses the flag up; left set, it would send the next start to the levels as well.
  EXPECT_FALSE(GameManager1::make_weapon_selection);

  MenuRig later;  // make_weapon_selection survives worlds only as the static; it was cleared
  later.w.prefs().SetInt(keys::kLanguageSelected, 1);
  GameManager1::make_weapon_selection = false;
  later.Build();
  EXPECT_EQ(later.Shown(), "Main");
}

TEST(main_menu_1, PanelButtonsSwitchPanelsClickAndTraceWhatIsShown) {
  struct Case {
    const char* op;
    const char* from;  // the panel shown before
    const char* shown;
  } cases[] = {
      {"play_btn_presssed", "Main", "Levels"},
      {"back_of_level_selection_pressed", "Levels", "Main"},
      {"setting_btn_pressed", "Main", "Settings"},
      {"back_of_setting_pressed", "Settings", "Main"},
      {"language_change", "Main", "Languages"},
      {"language_has_been_changed", "Languages", "Main"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    MenuRig r;
    r.w.prefs().SetInt(keys::kLanguageSelected, 1);
    r.Build();
    // The rig opens on Main, so the panel the button belongs to is put up by hand; the click and
    // the panel_shown event can then come only from the op.
    r.main->SetActive(false);
    r.w.Find(c.from)->SetActive(true);
    r.menu->gameObject().SendMessage(c.op);
    EXPECT_EQ(r.Shown(), c.shown);
    EXPECT_EQ(r.sounds->heard, std::vector<std::string>{"Click"});
    ASSERT_EQ(r.Count("panel_shown"), 1u);
    for (auto& e : r.events)
      if (e["event"] == "panel_shown") { EXPECT_EQ(e["name"], c.shown); }
  }
}

TEST(main_menu_1, SettingsAndExitAskForTheirInterstitialsWithTheDateCheck) {
  MenuRig r;
  r.w.CreateObject("Ads").set_tag("ads_obj");
  r.Build();
  r.menu->setting_btn_pressed();
  // exit() does not stop at the interstitial: it also brings up the rating panel, with the main
  // panel hidden.
  r.menu->exit();
  std::vector<std::string> asked;
  for (auto& e : r.events)
    if (e["event"] == "interstitial_requested") {
      // Both requests must carry the date check, and the list below also fixes their order:
      // settings first, then exit.
      EXPECT_TRUE(e["date_check"].get<bool>());
      asked.push_back(e["occasion"]);
    }
  EXPECT_EQ(asked, (std::vector<std::string>{"SettingsInterstitial", "ExitInterstitial"}));
  EXPECT_TRUE(r.rate->activeSelf());
  EXPECT_FALSE(r.main->activeSelf());

  MenuRig none;  // no ads object: nothing is asked for
  none.Build();
  none.menu->setting_btn_pressed();
  EXPECT_EQ(none.Count("interstitial_requested"), 0u);
}

TEST(main_menu_1, ALevelButtonSetsTheLevelShowsTheLoadingPanelAndAsksItForTheLevelScene) {
  // Plays the loading panel. start_loading is registered by name, so a message with the scene name
  // as its argument reaches it and is kept in order.
  struct Loader : Behaviour {
    std::vector<std::string> asked;
    void start_loading(const std::string& scene) { asked.push_back(scene); }
    static void Register(Ops<Loader>& ops) { ops.add("start_loading", &Loader::start_loading); }
  };
  MenuRig r;
  r.Build();
  // Starts hidden, so finding it active later proves that the press showed it.
  GameObject& loading = r.Panel("Loading", false);
  auto& loader = loading.AddComponent<Loader>();
  r.menu->loading_panel = loading;
  r.levels->SetActive(true);
  GameObject& button = r.w.CreateObject("Level7");
  button.AddComponent<LevelUnlockedHandler>().MyLevel = 7;
  // The button itself travels as the argument; the menu takes the level from its
  // LevelUnlockedHandler, so MyLevel 7 ends up in both level_no values.
  r.menu->gameObject().SendMessage("LevelButtonPressed", ObjectRef(button));
  EXPECT_EQ(GameManager::level_no, 7);
  EXPECT_EQ(r.menu->level_no, 7);
  EXPECT_FALSE(r.levels->activeSelf());
  EXPECT_TRUE(loading.activeSelf());
  // The scene is "1" although level 7 was chosen: the level number travels in
  // GameManager::level_no, not in the scene name.
  EXPECT_EQ(loader.asked, std::vector<std::string>{"1"});
  EXPECT_EQ(r.sounds->heard, std::vector<std::string>{"Click"});
  EXPECT_EQ(r.Count("level_started_from_menu"), 1u);

  r.menu->level_btn_pressed(12);  // the loading panel is asked again, for the level chosen now
  EXPECT_EQ(GameManager::level_no, 12);
  EXPECT_EQ(loader.asked.size(), 2u);
}

TEST(main_menu_1, ALockedLevelOnlySoundsTheLock) {
  MenuRig r;
  r.Build();
  // A known start value, so that the check at the end would notice a locked button that changed
  // the level.
  GameManager::level_no = 1;
  r.menu->LockButtonPressed();
  EXPECT_EQ(r.sounds->heard, std::vector<std::string>{"LockButton"});
  EXPECT_EQ(GameManager::level_no, 1);
}

// The switch button of the test: keeps the picture swaps it is asked for.
struct Swaps : Behaviour {
  std::vector<std::string> asked;
  void sprite_swap() { asked.push_back("sprite_swap"); }
  void sprite_swap2() { asked.push_back("sprite_swap2"); }
  static void Register(Ops<Swaps>& ops) {
    ops.add("sprite_swap", &Swaps::sprite_swap).add("sprite_swap2", &Swaps::sprite_swap2);
  }
};

TEST(main_menu_1, SoundAndMusicSwitchesSaveTheNewStateClickAndSwapThePicture) {
  // An absent key behaves like "no", so the first press on either switch mutes. Sound answers with
  // sprite_swap2 and music with sprite_swap, whichever way the switch goes.
  struct Case {
    const char* op;
    const char* key;
    const char* before;  // saved before the press ("" for absent)
    const char* after;
    size_t clicks;
    const char* swap;
  } cases[] = {
      {"sound_clicked", keys::kSound, "yes", "no", 2, "sprite_swap2"},  // turned on: before and after
      {"sound_clicked", keys::kSound, "no", "yes", 1, "sprite_swap2"},  // turned off: after only
      {"sound_clicked", keys::kSound, "", "yes", 1, "sprite_swap2"},
      {"music_clicked", keys::kMusic, "yes", "no", 1, "sprite_swap"},
      {"music_clicked", keys::kMusic, "no", "yes", 1, "sprite_swap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " from " + c.before);
    MenuRig r;
    // The old state goes in before Build(), so the menu already finds it when it starts; an empty
    // string leaves the key absent.
    if (*c.before) r.w.prefs().SetString(c.key, c.before);
    r.Build();
    GameObject& button = r.w.CreateObject("Switch");
    auto& swaps = button.AddComponent<Swaps>();
    // What the sound player would hear: a click is audible only while sound is on.
    r.menu->gameObject().SendMessage(c.op, ObjectRef(button));
    EXPECT_EQ(r.w.prefs().GetString(c.key), c.after);
    EXPECT_EQ(r.sounds->heard.size(), c.clicks);
    EXPECT_EQ(swaps.asked, std::vector<std::string>{c.swap});
    // The keys hold the muted state, not the audible one: "yes" means silent. The static and the
    // menu's own field must both agree with what was saved.
    const bool muted = std::string(c.after) == "yes";
    if (std::string(c.key) == keys::kSound) {
      EXPECT_EQ(GameManager1::isSoundMute, muted);
      EXPECT_EQ(r.menu->isSoundMute, muted);
    } else {
      EXPECT_EQ(GameManager1::isMusicMute, muted);
      EXPECT_EQ(r.menu->isMusicMute, muted);
    }
    ASSERT_EQ(r.Count("setting_changed"), 1u);
  }
}

TEST(main_menu_1, ChoosingALanguageSavesItAsGivenAndReturnsToTheMainPanel) {
  // The number is saved without a range check: 0 and 99 are kept just as 2 is, and each of them
  // leads back to the main panel.
  for (int language : {2, 0, 99}) {
    MenuRig r;
    r.Build();
    ASSERT_EQ(r.Shown(), "Languages");
    r.menu->language_selection_panel(language);
    EXPECT_EQ(r.w.prefs().GetInt(keys::kLanguageSelected), language);
    EXPECT_EQ(r.Shown(), "Main");
  }
}

TEST(main_menu_1, TheExitQuestionQuitsOnNoAndShowsTheRatePromptOnYes) {
  // Answer 0 saves 0, hides the question and quits; 1 saves 1 and moves on to the rate prompt. Any
  // other answer, here 2, saves nothing and leaves the question up.
  struct Case {
    int answer;
    int saved;  // -5: nothing saved
    bool quits;
    const char* shown;
  } cases[] = {{0, 0, true, ""}, {1, 1, false, "RateUs"}, {2, -5, false, "WantToRate"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    MenuRig r;
    r.w.prefs().SetInt(keys::kLanguageSelected, 1);
    r.Build();
    // The question is put up by hand in place of Main, so the single click counted below belongs
    // to the answer.
    r.main->SetActive(false);
    r.want_to_rate->SetActive(true);
    r.menu->yes_or_no(c.answer);
    // The default of -5 is no possible answer, so it tells a missing key from a saved 0.
    EXPECT_EQ(r.w.prefs().GetInt(keys::kYesNoRateUs, -5), c.saved);
    EXPECT_EQ(r.w.app().quitRequested, c.quits);
    EXPECT_EQ(r.Count("quit"), c.quits ? 1u : 0u);
    EXPECT_EQ(r.Shown(), c.shown);
    EXPECT_EQ(r.sounds->heard.size(), 1u);  // the click comes first, whatever the answer
  }
}

TEST(main_menu_1, LinksOpenTheirPagesAndRatingIsRemembered) {
  MenuRig r;
  r.Build();
  // Set after Build(), which works because the links are read when their button is pressed.
  links::rate_us_link = "market://details?id=rate";
  links::more_games_link = "https://example.org/more";
  links::more_games_link1 = "https://example.org/more1";
  links::privacy_link = "https://example.org/privacy";
  for (const char* op : {"more_game_pressed", "open_more_games1", "privacy_btn", "rate_us_btn_pressed"})
    r.menu->gameObject().SendMessage(op);
  // The recorded links must follow the order of the presses, with the rating page last.
  EXPECT_EQ(r.w.app().recordedLinks(),
            (std::vector<std::string>{"https://example.org/more", "https://example.org/more1",
                                      "https://example.org/privacy", "market://details?id=rate"}));
  // Pressing the button is enough to be remembered; nothing here reports whether a rating was
  // given.
  EXPECT_EQ(r.w.prefs().GetInt(keys::kRateUsPressed), 1);
  EXPECT_EQ(r.sounds->heard.size(), 4u);
}

TEST(main_menu_1, RemoveAdsAsksTheAdsObjectWithoutAClick) {
  struct Buyer : Behaviour {
    int asked = 0;
    void buy_remove_ads() { ++asked; }
    static void Register(Ops<Buyer>& ops) { ops.add("buy_remove_ads", &Buyer::buy_remove_ads); }
  };
  MenuRig r;
  r.Build();
  // Finding nothing must not be final: the menu looks again at the next press, so an ads object
  // that appears in between still gets its message.
  r.menu->remove_ads();  // no ads object yet: nothing
  GameObject& ads = r.w.CreateObject("Ads");
  ads.set_tag("ads_obj");
  auto& buyer = ads.AddComponent<Buyer>();
  r.menu->remove_ads();  // found now
  EXPECT_EQ(buyer.asked, 1);
  EXPECT_TRUE(r.sounds->heard.empty());
}

// The stores are told of every panel they cover; the one told last is where they return.
struct Store : Behaviour {
  std::vector<std::string> told;
  // Keeps names rather than references, so that the order of the calls can be compared as plain
  // text; an empty reference is kept as "none".
  void set_prev_panel(ObjectRef p) { told.push_back(p ? p->name : "none"); }
  static void Register(Ops<Store>& ops) { ops.add("set_prev_panel", &Store::set_prev_panel); }
};

TEST(main_menu_1, OpeningAStoreHidesWhatItCoversAndTellsItWhereToReturn) {
  MenuRig r;
  r.w.prefs().SetInt(keys::kLanguageSelected, 1);
  r.Build();
  GameObject& store = r.Panel("Store", false);
  store.set_tag("store");
  auto& items = store.AddComponent<Store>();
  GameObject& nec = r.Panel("Nec", false);
  nec.set_tag("nec");
  auto& coins = nec.AddComponent<Store>();
  GameObject& shop = r.Panel("Shop");
  r.menu->store_panel = store;
  r.menu->nec_panel = nec;
  r.menu->Weapon_Selection = shop;

  r.settings->SetActive(true);  // main, settings and shop shown at once: the shop is last
  r.menu->store_open(2);
  // One message per covered panel, in the order main, settings, shop. Each names the panel to
  // return to, so changing the order changes where the store leads back.
  EXPECT_EQ(items.told, (std::vector<std::string>{"Main", "Settings", "Shop"}));
  EXPECT_TRUE(store.activeSelf());
  EXPECT_FALSE(shop.activeSelf());
  // Shown() is empty although the store is active: it reports only the menu's own panels, which is
  // why the store is checked separately above.
  EXPECT_EQ(r.Shown(), "");

  // Main, Settings and Shop are hidden by now, so the item store is the only panel left to cover
  // and the only one named.
  r.menu->nec_open();  // over the item store
  EXPECT_EQ(coins.told, std::vector<std::string>{"Store"});
  EXPECT_FALSE(store.activeSelf());
  EXPECT_TRUE(nec.activeSelf());
  EXPECT_EQ(r.sounds->heard.size(), 2u);

  r.menu->reward_panel = r.Panel("Reward");
  // Closing the reward also closes the coin store beneath it and lands on Main, not on the item
  // store that nec_open covered.
  r.menu->close_reward_panel();
  EXPECT_FALSE(nec.activeSelf());
  EXPECT_FALSE(r.menu->reward_panel->activeSelf());
  EXPECT_EQ(r.Shown(), "Main");
}

}  // namespace
}  // namespace ws::test
