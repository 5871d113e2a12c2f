// The menu scene on the player's real (SQLite) store: what a first start asks, what is kept
// for the next start, and the way into a level.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "hud/show_values.h"
#include "level/GameManager.h"
#include "level/LevelContent.h"
#include "menus/level_selection_locking.h"
#include "menus/main_menu_1.h"
#include "menus/store_selection.h"
#include "platform/SettingsStore.h"
#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Widgets.h"
#include "promotion/links.h"
#include "promotion/rate_us_check.h"
#include "scenes/Promotion.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MenuShop.h"
#include "scenes/MenuStore.h"
#include "scenes/Scenes.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;
using namespace main_menu_scene;

// Each test gets its own store directory, and each Run built on `dir_` opens the same settings
// file there. That is how a test plays a later start of the game, or seeds a save before the first
// one.
class MenuFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time off each other's
    // store. The directory is cleared first as well, because a run that died before TearDown may
    // have left a save under a reused id.
    dir_ = fs::temp_directory_path() / ("ws_menu_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // One run of the game on this test's store, straight into the menu.
  struct Run {
    // Members are destroyed in reverse order, so the world declared last goes first, while the
    // trace it points to and the log its store was opened with still exist. Keep `world` below
    // both.
    Log open_log;
    TraceCollector trace;
    std::vector<nlohmann::ordered_json>& events = trace.events;
    std::unique_ptr<World> world;
    explicit Run(const fs::path& dir) {
      WorldOptions o;
      o.store = SqliteStore::Open((dir / "settings.sqlite").string(), open_log);
      world = std::make_unique<World>(std::move(o));
      // The sink is set before the scene loads, so events sent during the load are collected too.
      world->traceSink = &trace;
      RegisterScenes(*world);
      world->LoadSceneNow("main_menu");
      // One frame runs before the test looks, so that work the scene leaves to its first step is
      // done.
      world->Step();
    }
    World& w() { return *world; }
    // A panel that is active itself but sits under a hidden parent counts as not shown. A path
    // that finds nothing gives false too, so a false answer alone does not prove that the object
    // exists.
    bool Shown(const std::string& path) {
      GameObject* o = world->Find(path);
      return o && o->activeInHierarchy();
    }
    // Presses a shown button; false when it is not there or cannot be pressed.
    bool Press(const std::string& path) {
      GameObject* o = world->Find(path);
      auto* b = o ? o->GetComponent<Button>() : nullptr;
      // The button's own answer is passed on, so a button that exists but refuses the press gives
      // false just like a missing one.
      return b && b->Press();
    }
    // There is no check here: the path must name an existing object with a Slider. Find does not
    // need the panel to be shown.
    Slider& SliderAt(const char* path) { return *world->Find(path)->GetComponent<Slider>(); }
    // Collects one field of every event with the given name, in the order sent. The values are
    // JSON text, so a string keeps its quotes ("Sound" with them) and a number has none (1). A
    // field that is null or absent comes out as null, since indexing a non-const JSON object adds
    // a missing key with a null value.
    std::vector<std::string> Traced(const std::string& event, const char* field) const {
      std::vector<std::string> out;
      for (auto& e : events)
        if (e.value("event", "") == event) out.push_back(e[field].dump());
      return out;
    }
  };

  fs::path dir_;
};

TEST_F(MenuFlow, FirstStartPicksALanguageOpensLevelsChangesSettingsAndStartsALevel) {
  {
    // The inner block ends the first run and destroys its world before the store is opened again
    // below, so what the second run reads has come through the file.
    Run run(dir_);
    ASSERT_TRUE(run.Shown(kLanguagesPanel));
    EXPECT_FALSE(run.Shown(kMainPanel));
    ASSERT_TRUE(run.Press(LanguageButton(3)));
    EXPECT_TRUE(run.Shown(kMainPanel));

    ASSERT_TRUE(run.Press(kSettingsButton));
    ASSERT_TRUE(run.Shown(kSettingsPanel));
    EXPECT_FLOAT_EQ(run.SliderAt(kSensitivitySlider).value(), 0.5f);  // nothing saved yet: 1.0
    // This slider stands at half the value it saves: 1.0 shows as 0.5. A position of 0.02 would
    // therefore save 0.04, but the next start finds 0.1 and puts the slider at 0.05, so small
    // values are raised to a lowest one.
    run.SliderAt(kSensitivitySlider).set_value(0.02f);
    // The speed slider has no such scaling: 0.8 is saved and shown again as 0.8.
    run.SliderAt(kSpeedSlider).set_value(0.8f);
    ASSERT_TRUE(run.Press(kSettingsBack));
    ASSERT_TRUE(run.Press(kSoundButton));  // sound off

    ASSERT_TRUE(run.Press(kPlayButton));
    ASSERT_TRUE(run.Shown(kLevelSelection));
    EXPECT_TRUE(run.Shown(LevelButton(1)));
    EXPECT_FALSE(run.Shown(LevelButton(2)));
    EXPECT_TRUE(run.Shown(LockedButton(2)));
    // The open button of a locked level exists but is hidden, with the padlock button in its
    // place, and a hidden button must refuse the press.
    EXPECT_FALSE(run.Press(LevelButton(2)));
    ASSERT_TRUE(run.Press(LevelButton(1)));
    EXPECT_EQ(GameManager::level_no, 1);
    // The level is not there at once after the press, so the loop steps until its scene is active.
    // The limit of 60 frames turns a load that never ends into a failed expectation instead of a
    // hang.
    for (int f = 0; f < 60 && run.w().ActiveScene().name != "1"; ++f) run.w().Step();
    EXPECT_EQ(run.w().ActiveScene().name, "1");
    EXPECT_EQ(run.Traced("level_started_from_menu", "level"), std::vector<std::string>{"1"});
    // The whole list is compared, so the order of the player's actions counts and any extra report
    // fails the test. Opening the settings, for example, must not report the sliders being set to
    // their saved values.
    EXPECT_EQ(run.Traced("setting_changed", "key"),
              (std::vector<std::string>{R"("language_selected")", R"("sen_value")", R"("PlayerSen")", R"("Sound")"}));
  }
  // The next start: everything kept, no language question, level 2 opened meanwhile.
  {
    // This writes to the file directly while no run has it open, in place of winning level 1.
    Log log;
    auto store = SqliteStore::Open((dir_ / "settings.sqlite").string(), log);
    store->SetInt(keys::kLevelsUnlocked, 2);
  }
  Run again(dir_);
  EXPECT_TRUE(again.Shown(kMainPanel));
  EXPECT_FALSE(again.Shown(kLanguagesPanel));
  auto& prefs = again.w().prefs();
  EXPECT_EQ(prefs.GetInt(keys::kLanguageSelected), 3);
  EXPECT_FLOAT_EQ(prefs.GetFloat(keys::kSenValue), 0.1f);
  EXPECT_FLOAT_EQ(prefs.GetFloat(keys::kPlayerSen), 0.8f);
  // The "yes" was written by the press that turned the sound off, so under this key it stands for
  // silence.
  EXPECT_EQ(prefs.GetString(keys::kSound), "yes");
  ASSERT_TRUE(again.Press(kSettingsButton));
  EXPECT_FLOAT_EQ(again.SliderAt(kSensitivitySlider).value(), 0.05f);
  EXPECT_FLOAT_EQ(again.SliderAt(kSpeedSlider).value(), 0.8f);
  ASSERT_TRUE(again.Press(kSettingsBack));
  ASSERT_TRUE(again.Press(kPlayButton));
  EXPECT_TRUE(again.Shown(LevelButton(2)));
  EXPECT_FALSE(again.Shown(LockedButton(2)));
}

TEST_F(MenuFlow, TheSceneHasAButtonPairForEveryLevelAndEveryButtonDoesSomething) {
  Run run(dir_);
  const int levels = run.w().service<LevelContentSource>().Get(run.w().log()).level_count;
  ASSERT_GT(levels, 1);
  auto* locking = run.w().Find(kLevelSelection)->GetComponent<level_selection_locking>();
  ASSERT_NE(locking, nullptr);
  // The lists are one longer than the number of levels because levels count from 1: with 10 levels
  // there are 11 entries, and a level's number can serve as its index.
  EXPECT_EQ(locking->unlocked_levels.size(), static_cast<size_t>(levels) + 1);
  EXPECT_EQ(locking->locked_levels.size(), static_cast<size_t>(levels) + 1);
  EXPECT_FALSE(run.w().Find(LevelButton(levels + 1)));

  auto* menu = run.w().Find(kMenu)->GetComponent<main_menu_1>();
  // These references are filled in while the scene is built. An empty one would otherwise show
  // only when the player reaches the panel behind it.
  for (const ObjectRef* r : {&menu->main_menu_panel, &menu->setting_menu_panel, &menu->level_selection_panel,
                             &menu->languages_panel, &menu->rate_us_panel, &menu->want_to_rate, &menu->reward_panel,
                             &menu->loading_panel, &menu->ads_obj})
    EXPECT_TRUE(*r);

  // Walks the whole scene with a stack of objects still to visit. Active state is not looked at,
  // so buttons on hidden panels are checked as well.
  std::vector<GameObject*> open = run.w().Roots();
  while (!open.empty()) {
    GameObject* o = open.back();
    open.pop_back();
    if (auto* b = o->GetComponent<Button>()) {
      SCOPED_TRACE(o->name);
      // A button may work through a listener added in code or through a stored binding, and either
      // is enough. Each stored binding must also resolve, since one naming a missing operation
      // would make the press do nothing useful.
      EXPECT_TRUE(b->onClick.listenerCount() > 0 || !b->onClick.persistent.empty());
      for (const Binding& bind : b->onClick.persistent) EXPECT_TRUE(bind.valid()) << bind.name();
    }
    for (size_t i = 0; i < o->childCount(); ++i) open.push_back(o->child(i));
  }
  EXPECT_EQ(run.w().log().Count(LogLevel::Error), 0u);
}

TEST_F(MenuFlow, TheShopAndStoresOpenOverTheMenuAndReturnToIt) {
  Run run(dir_);
  // On an empty store the language panel covers the first start, so a language has to be picked
  // before the main menu's buttons can be pressed.
  ASSERT_TRUE(run.Press(LanguageButton(1)));
  const std::string store = std::string("Canvas/") + menu_store::kItemStore;
  const std::string coins = std::string("Canvas/") + menu_store::kCoinStore;
  ASSERT_TRUE(run.Press("Canvas/MainMenu/Store"));
  EXPECT_TRUE(run.Shown(store));
  EXPECT_FALSE(run.Shown(kMainPanel));
  EXPECT_EQ(run.w().Find(store)->GetComponent<store_selection>()->active_panel_no, 0);
  ASSERT_TRUE(run.Press(store + "/" + menu_store::kBackButton));
  EXPECT_TRUE(run.Shown(kMainPanel));

  ASSERT_TRUE(run.Press("Canvas/MainMenu/GetCoins"));
  EXPECT_TRUE(run.Shown(coins));
  EXPECT_FALSE(run.Shown(kMainPanel));
  ASSERT_TRUE(run.Press(coins + "/" + menu_store::kOkButton));
  EXPECT_TRUE(run.Shown(kMainPanel));

  ASSERT_TRUE(run.Press("Canvas/MainMenu/Shop"));
  EXPECT_TRUE(run.Shown(std::string("Canvas/") + kWeaponSelectionPanel));
  EXPECT_FALSE(run.Shown(kMainPanel));
  ASSERT_TRUE(run.Press(std::string("Canvas/") + kWeaponSelectionPanel + "/BackButton"));
  EXPECT_TRUE(run.Shown(kMainPanel));
  // Each opening reported once.
  const auto shown = run.Traced("panel_shown", "name");
  // Only these three names are counted, so other panels may report themselves freely. The names
  // carry quotes because Traced returns JSON text.
  for (const char* name : {R"("ItemStore")", R"("CoinStore")", R"("WeaponSelection")"})
    EXPECT_EQ(std::count(shown.begin(), shown.end(), name), 1) << name;
}

// The exit prompt's three buttons: Quit only leaves (the player who never answered the rate
// question is asked again next time), Rate opens the page and goes back to the menu, Back
// goes back to the menu.
TEST_F(MenuFlow, TheExitPromptQuitsRatesOrGoesBackWithoutAnsweringForThePlayer) {
  {
    Log log;
    // The save must be written before the run starts, so that the menu is built with the question
    // still open.
    SqliteStore::Open((dir_ / "settings.sqlite").string(), log)->SetInt(keys::kYesNoRateUs, -1);  // not asked yet
  }
  Run run(dir_);
  auto& prefs = run.w().prefs();
  ASSERT_TRUE(run.Press(LanguageButton(1)));
  const std::string prompt = kRatePrompt;

  ASSERT_TRUE(run.Press(kExitButton));
  ASSERT_TRUE(run.Shown(prompt));
  EXPECT_FALSE(run.Shown(kMainPanel));
  ASSERT_TRUE(run.Press(prompt + "/Rate"));
  EXPECT_FALSE(run.Shown(prompt));
  EXPECT_TRUE(run.Shown(kMainPanel));
  // Comparing the whole list shows that exactly one page was opened, and that it was the rating
  // page.
  EXPECT_EQ(run.w().app().recordedLinks(), std::vector<std::string>{links::rate_us_link});
  EXPECT_FALSE(prefs.HasKey(keys::kRateUsPressed)) << "only the level's rate panels count as rated";

  ASSERT_TRUE(run.Press(kExitButton));
  ASSERT_TRUE(run.Press(prompt + "/Back"));
  EXPECT_FALSE(run.Shown(prompt));
  EXPECT_TRUE(run.Shown(kMainPanel));
  EXPECT_FALSE(run.w().app().quitRequested);

  ASSERT_TRUE(run.Press(kExitButton));
  ASSERT_TRUE(run.Press(prompt + "/Quit"));
  EXPECT_TRUE(run.w().app().quitRequested);
  // The fallback of -9 tells a stored -1 from a key that has been removed; with -1 as the fallback
  // the two would look the same.
  EXPECT_EQ(prefs.GetInt(keys::kYesNoRateUs, -9), -1) << "quitting is no answer to the rate question";
  auto* check = run.w().Find(promotion_scene::kMenuRateOrMore)->GetComponent<rate_us_check>();
  EXPECT_EQ(check->icon->sprite->name, "rate_us") << "the rate button stays a rate button";
  // Each visit leaves two reports: one with a null answer as the prompt opens, then one with the
  // button chosen. Three visits give six entries, and Back is reported as "menu".
  EXPECT_EQ(run.Traced("rate_prompt", "answer"),
            (std::vector<std::string>{"null", R"("rate")", "null", R"("menu")", "null", R"("quit")"}));
}

// A stars label placed in the menu (as the console's `add` would) over a save edited by hand:
// the letter outside ASCII is one position, so the star after it still counts.
TEST_F(MenuFlow, AStarsLabelInTheMenuCountsCharactersNotBytes) {
  {
    Log log;
    auto store = SqliteStore::Open((dir_ / "settings.sqlite").string(), log);
    // By characters this is a 0, the letter at position 1, zeros at 2 to 29, the 7 at position 30
    // and zeros up to 60, which makes 61. The letter takes two bytes in UTF-8, so counted in bytes
    // the 7 would sit at 31 and the string would be 62 long.
    store->SetString(keys::kStarsValue1, "0\u00e9" + std::string(28, '0') + "7" + std::string(30, '0'));
    // The other two strings are all zeros, so the sum on the label can come only from the first:
    // -1 + 7 = 6.
    store->SetString(keys::kStarsValue2, std::string(61, '0'));
    store->SetString(keys::kStarsValue3, std::string(61, '0'));
  }
  Run run(dir_);
  GameObject& label = run.w().CreateObject("Stars", run.w().Find(kMainPanel));
  auto& text = label.AddComponent<Text>();
  auto& stars = label.AddComponent<show_values>();
  stars.type = value_type::stars;
  stars.text = text;
  // The kind of value and the text to write to must both be set before this call, which fills the
  // label.
  stars.show();
  EXPECT_EQ(text.text, "6") << "-1 for the letter, 7 for the star at position 30";
}

// The coin store opened from the main menu once, then from an upgrade bar short of coins:
// its OK goes back to the upgrade panel, not to the main menu of the earlier visit.
TEST_F(MenuFlow, TheCoinStoreOpenedByAnUpgradeBarShortOfCoinsReturnsToTheUpgradePanel) {
  Run run(dir_);
  ASSERT_TRUE(run.Press(LanguageButton(1)));
  // With no coins at all the purchase below cannot succeed, whatever the content charges for the
  // upgrade.
  run.w().prefs().SetInt(keys::kTotalCoins, 0);
  const std::string coins = std::string("Canvas/") + menu_store::kCoinStore;
  const std::string upgrade = std::string("Canvas/") + kWeaponUpgradePanel;
  // This first visit makes the main menu the place to return to. Without it the test could not
  // tell whether the later opening replaces that place or merely finds it unset.
  ASSERT_TRUE(run.Press("Canvas/MainMenu/GetCoins"));
  ASSERT_TRUE(run.Press(coins + "/" + menu_store::kOkButton));
  ASSERT_TRUE(run.Shown(kMainPanel));

  ASSERT_TRUE(run.Press("Canvas/MainMenu/Shop"));
  // Weapon 1 belongs to a new player from the start, so its upgrade button can be reached without
  // buying anything.
  ASSERT_TRUE(run.Press(std::string("Canvas/") + kWeaponSelectionPanel + "/Weapons/Weapon1/Owned/UpgradeButton"));
  ASSERT_TRUE(run.Shown(upgrade));
  // Being short of coins opens the coin store here, and the upgrade panel must become the one its
  // OK button returns to.
  ASSERT_TRUE(run.Press(upgrade + "/Views/View1/damage/BuyButton"));
  ASSERT_TRUE(run.Shown(coins));
  ASSERT_TRUE(run.Press(coins + "/" + menu_store::kOkButton));
  EXPECT_FALSE(run.Shown(coins));
  EXPECT_TRUE(run.Shown(upgrade));
  EXPECT_FALSE(run.Shown(kMainPanel)) << "the main panel of the earlier visit stays hidden";
}

}  // namespace
}  // namespace ws::test
