/*
 * Runs the main menu: its buttons swap panels, change settings, open links, request ads and start
 * levels. Start picks the first panel from the saves and from a flag left by the level end. After
 * that most handlers follow one pattern, hiding a panel, showing another and playing the click.
 * Settings are written to the saves and also copied to statics or passed to the objects that show
 * them. The store and the coin panel are opened through HandOverTo, which tells them where to
 * return.
 */
#include "menus/main_menu_1.h"

#include <initializer_list>
#include <string>

#include "ads/AdRequests.h"
#include "audio/play_fx.h"
#include "hud/show_values.h"
#include "level/GameManager.h"
#include "localization/Language_Changer_Manager.h"
#include "menus/LevelUnlockedHandler.h"
#include "menus/Share.h"
#include "menus/store_selection.h"
#include "platform/SettingsStore.h"
#include "platform/device/Application.h"
#include "platform/ui/Widgets.h"
#include "promotion/links.h"
#include "startup/GameManager1.h"
#include "startup/SavedKeys.h"
#include "startup/loading_text.h"

namespace ws {

namespace {

constexpr int kMenuFrameRate = 60;

// An empty reference is skipped, and unlike Show this leaves no trace.
void Hide(const ObjectRef& panel) {
  if (GameObject* o = panel.get()) o->SetActive(false);
}

// Looks at the panel's own switch, not at whether its parents are active.
bool Shown(const ObjectRef& panel) {
  GameObject* o = panel.get();
  return o && o->activeSelf();
}

// Start compares the saved text with the muted value, so both settings are saved in this form.
const char* YesNo(bool muted) { return muted ? keys::kMutedValue : keys::kUnmutedValue; }

}  // namespace

// These two outlive any one menu object, so they have to be cleared separately.
void main_menu_1::ResetStatics() {
  mission_no = 0;
  instance = nullptr;
}

void main_menu_1::Register(Ops<main_menu_1>& ops) {
  ops.add("play_btn_presssed", &main_menu_1::play_btn_presssed)
      .add("back_of_level_selection_pressed", &main_menu_1::back_of_level_selection_pressed)
      .add("setting_btn_pressed", &main_menu_1::setting_btn_pressed)
      .add("back_of_setting_pressed", &main_menu_1::back_of_setting_pressed)
      .add("level_btn_pressed", &main_menu_1::level_btn_pressed)
      .add("LevelButtonPressed", &main_menu_1::LevelButtonPressed)
      .add("LockButtonPressed", &main_menu_1::LockButtonPressed)
      .add("music_clicked", &main_menu_1::music_clicked)
      .add("sound_clicked", &main_menu_1::sound_clicked)
      .add("language_change", &main_menu_1::language_change)
      .add("language_selection_panel", &main_menu_1::language_selection_panel)
      .add("language_has_been_changed", &main_menu_1::language_has_been_changed)
      .add("store_open", &main_menu_1::store_open)
      .add("nec_open", &main_menu_1::nec_open)
      .add("close_reward_panel", &main_menu_1::close_reward_panel)
      .add("more_game_pressed", &main_menu_1::more_game_pressed)
      .add("open_more_games1", &main_menu_1::open_more_games1)
      .add("rate_us_btn_pressed", &main_menu_1::rate_us_btn_pressed)
      .add("privacy_btn", &main_menu_1::privacy_btn)
      .add("share_game", &main_menu_1::share_game)
      .add("fb_btn", &main_menu_1::fb_btn)
      .add("remove_ads", &main_menu_1::remove_ads)
      .add("exit", &main_menu_1::exit)
      .add("show_pop_up", &main_menu_1::show_pop_up)
      .add("yes_or_no", &main_menu_1::yes_or_no)
      .add("share_close_main_menu_pressed", &main_menu_1::share_close_main_menu_pressed)
      .add("show_ad_with_date_checker", &main_menu_1::show_ad_with_date_checker)
      .add("show_ad_without_date_checker", &main_menu_1::show_ad_without_date_checker)
      .add("Show_Banner", &main_menu_1::Show_Banner)
      .add("Hide_Banner", &main_menu_1::Hide_Banner);
  ops.field("isMusicMute", &main_menu_1::isMusicMute)
      .field("isSoundMute", &main_menu_1::isSoundMute)
      .field("main_menu_panel", &main_menu_1::main_menu_panel)
      .field("setting_menu_panel", &main_menu_1::setting_menu_panel)
      .field("level_selection_panel", &main_menu_1::level_selection_panel)
      .field("Weapon_Selection", &main_menu_1::Weapon_Selection)
      .field("Weapon_Upgrade_panel", &main_menu_1::Weapon_Upgrade_panel)
      .field("languages_panel", &main_menu_1::languages_panel)
      .field("store_panel", &main_menu_1::store_panel)
      .field("nec_panel", &main_menu_1::nec_panel)
      .field("rate_us_panel", &main_menu_1::rate_us_panel)
      .field("share_panel", &main_menu_1::share_panel)
      .field("want_to_rate", &main_menu_1::want_to_rate)
      .field("reward_panel", &main_menu_1::reward_panel)
      .field("level_no", &main_menu_1::level_no)
      .field("levels_unlocked", &main_menu_1::levels_unlocked)
      .field("ads_obj", &main_menu_1::ads_obj)
      .field("once", &main_menu_1::once)
      .field("first_time", &main_menu_1::first_time)
      .field("loading_panel", &main_menu_1::loading_panel)
      .staticField("mission_no", &main_menu_1::mission_no);
}

// If several menus wake, the last one is the instance.
void main_menu_1::Awake() { instance = this; }

void main_menu_1::OnDestroy() {
  // The comparison keeps an old menu from clearing a newer one that has already taken its place.
  if (instance == this) instance = nullptr;  // the rate prompt must not reach a menu that is gone
}

void main_menu_1::Start() {
  World& w = world();
  auto& prefs = w.prefs();
  // May find nothing; remove_ads then searches again, while the ad requests do nothing.
  if (GameObject* ads = w.FindWithTag("ads_obj")) ads_obj = *ads;
  isMusicMute = prefs.GetString(keys::kMusic) == keys::kMutedValue;
  isSoundMute = prefs.GetString(keys::kSound) == keys::kMutedValue;
  // The default is stored and not just used here, because level_selection_locking reads the same
  // key with a fallback of 0.
  if (!prefs.HasKey(keys::kLevelsUnlocked)) prefs.SetInt(keys::kLevelsUnlocked, keys::defaults::kLevelsUnlocked);
  levels_unlocked = prefs.GetInt(keys::kLevelsUnlocked, keys::defaults::kLevelsUnlocked);

  // Tested before the saved language, so a return from a level goes to the level panel even if no
  // language was chosen.
  if (GameManager1::make_weapon_selection) {
    // Back from "next" at a level end: straight to the levels, this once.
    GameManager1::make_weapon_selection = false;
    Hide(main_menu_panel);
    Show(level_selection_panel);
  } else if (prefs.HasKey(keys::kLanguageSelected)) {
    Hide(languages_panel);
    Show(main_menu_panel);
  } else {
    // The language is asked once: from now on the saved choice counts as made.
    prefs.SetInt(keys::kLanguageSelected, keys::defaults::kLanguageSelected);
    Show(languages_panel);
    Hide(main_menu_panel);
  }

  Application& app = w.app();
  app.sleepTimeout = SleepTimeout::NeverSleep;
  app.orientation = ScreenOrientation::AutoRotation;
  app.targetFrameRate = kMenuFrameRate;
  show_values::ShowAll(w);
}

void main_menu_1::Click() {
  PlayClickSound(world());
}

// Leaves a trace for each panel it shows, and none for an empty reference. Panels that report
// their own showing are switched on directly instead, or they would be traced twice.
void main_menu_1::Show(const ObjectRef& panel) {
  GameObject* o = panel.get();
  if (!o) return;
  o->SetActive(true);
  world().Trace("panel_shown", {{"name", o->name}});
}

void main_menu_1::Quit() {
  world().Trace("quit");
  world().app().Quit();
}

void main_menu_1::play_btn_presssed() {
  Hide(main_menu_panel);
  Show(level_selection_panel);
  Click();
}

void main_menu_1::back_of_level_selection_pressed() {
  Hide(level_selection_panel);
  Show(main_menu_panel);
  Click();
}

void main_menu_1::setting_btn_pressed() {
  // Does nothing if no ads object was found; the settings open either way.
  show_ad_with_date_checker(static_cast<int>(INTERSTITIALTYPE::SettingsInterstitial));
  Hide(main_menu_panel);
  Show(setting_menu_panel);
  Click();
}

void main_menu_1::back_of_setting_pressed() {
  Hide(setting_menu_panel);
  Show(main_menu_panel);
  Click();
}

// No check against the unlocked levels: only open levels have a button that reaches here.
void main_menu_1::level_btn_pressed(int level) {
  level_no = level;
  // The static copy remains when this menu object is gone. It is set before loading starts, so the
  // level finds the right number.
  GameManager::level_no = level;
  world().Trace("level_started_from_menu", {{"level", level}});
  Hide(level_selection_panel);
  if (GameObject* panel = loading_panel.get()) {
    Show(loading_panel);
    // Sent after the panel is shown, so that it is active when its loading starts.
    panel->SendMessage("start_loading", std::string(kLevelScene));
  }
  Click();
}

// The level comes from the pressed button's handler, as numbered by level_selection_locking. A
// button without a handler does nothing, not even click.
void main_menu_1::LevelButtonPressed(ObjectRef button) {
  GameObject* o = button.get();
  auto* handler = o ? o->GetComponent<LevelUnlockedHandler>() : nullptr;
  if (handler) level_btn_pressed(handler->MyLevel);
}

// The response to a locked level is left to the main camera's object.
void main_menu_1::LockButtonPressed() {
  if (GameObject* cam = world().MainCamera()) cam->SendMessage("LockButton", {}, false);
}

void main_menu_1::music_clicked(ObjectRef button) {
  Click();  // while the old state still holds: the click of a silenced menu stays silent
  // The new state goes to the field, the saves and GameManager1's static before the button is told
  // to swap its sprite, so whatever the button reads is already up to date.
  isMusicMute = !isMusicMute;
  world().prefs().SetString(keys::kMusic, YesNo(isMusicMute));
  world().Trace("setting_changed", {{"key", keys::kMusic}, {"value", YesNo(isMusicMute)}});
  GameManager1::isMusicMute = isMusicMute;
  if (GameObject* o = button.get()) o->SendMessage("sprite_swap", {}, false);
}

void main_menu_1::sound_clicked(ObjectRef button) {
  // Taken before the flip: if sound is muted now, this press turns it on. Click is then called
  // both before and after the change; when turning sound off, only after it.
  const bool turning_on = isSoundMute;
  if (turning_on) Click();
  isSoundMute = !isSoundMute;
  world().prefs().SetString(keys::kSound, YesNo(isSoundMute));
  world().Trace("setting_changed", {{"key", keys::kSound}, {"value", YesNo(isSoundMute)}});
  GameManager1::isSoundMute = isSoundMute;
  if (GameObject* o = button.get()) o->SendMessage("sprite_swap2", {}, false);
  Click();
}

void main_menu_1::language_change() {
  Show(languages_panel);
  Hide(main_menu_panel);
  Click();
}

// The number is kept as given; the language files decide what an unknown one shows.
void main_menu_1::language_selection_panel(int language) {
  // Saved before the texts are told of the change, so a reader of the key finds the new language.
  world().prefs().SetInt(keys::kLanguageSelected, language);
  world().Trace("setting_changed", {{"key", keys::kLanguageSelected}, {"value", language}});
  if (Language_Changer_Manager* texts = Language_Changer_Manager::Instance()) texts->language_has_been_changed();
  Hide(languages_panel);
  Show(main_menu_panel);
  Click();
}

// Closes the language panel without saving a choice; language_selection_panel is the one that
// saves.
void main_menu_1::language_has_been_changed() {
  Hide(languages_panel);
  Show(main_menu_panel);
  Click();
}

// The store is told of every shown panel it covers; the last one told is where its back
// button returns.
void main_menu_1::HandOverTo(const char* store_tag, const ObjectRef& last) {
  // Without a tagged target the shown panels are still hidden, only nobody is told of them.
  GameObject* target = world().FindWithTag(store_tag);
  // If the level selection and the coin panel are both shown when the store opens, the store is
  // told of the level selection first and the coin panel last, so it returns to the coin panel.
  for (const ObjectRef* p : std::initializer_list<const ObjectRef*>{&main_menu_panel, &setting_menu_panel, &level_selection_panel, &Weapon_Selection,
                             &Weapon_Upgrade_panel, &last}) {
    if (!Shown(*p)) continue;
    if (target) target->SendMessage("set_prev_panel", *p, false);
    Hide(*p);
  }
}

// The tab is set before the store is switched on, so whatever runs at its showing already finds
// the right one.
void main_menu_1::store_open(int tab) {
  if (GameObject* store = store_panel.get())
    if (auto* tabs = store->GetComponent<store_selection>()) tabs->active_panel_no = tab;
  // Shown before the search by tag, which sees only what is shown; the store reports its
  // own showing.
  if (GameObject* store = store_panel.get()) store->SetActive(true);
  // The store panel itself must not be in this hand-over: it is already shown, so it would be
  // hidden again at once.
  HandOverTo("store", nec_panel);
  Click();
}

// Mirrors store_open with the roles swapped: here the store is the panel told last, so closing the
// coin panel leads back to it.
void main_menu_1::nec_open() {
  if (GameObject* coins = nec_panel.get()) coins->SetActive(true);  // reports its own showing
  HandOverTo("nec", store_panel);
  Click();
}

void main_menu_1::close_reward_panel() {
  Hide(reward_panel);
  // The coin panel may still be open under the reward, and would otherwise stay up alongside the
  // main menu.
  if (Shown(nec_panel)) Hide(nec_panel);
  Show(main_menu_panel);
  show_values::ShowAll(world());
  Click();
}

void main_menu_1::more_game_pressed() {
  world().app().OpenURL(links::more_games_link, world().log());
  Click();
}

void main_menu_1::open_more_games1() {
  world().app().OpenURL(links::more_games_link1, world().log());
  Click();
}

void main_menu_1::rate_us_btn_pressed() {
  world().app().OpenURL(links::rate_us_link, world().log());
  // Records that the button was pressed; whether a rating was left is not known here.
  world().prefs().SetInt(keys::kRateUsPressed, 1);
  Click();
}

void main_menu_1::privacy_btn() {
  world().app().OpenURL(links::privacy_link, world().log());
  Click();
}

void main_menu_1::share_game() {
  // Without a Share object in the scene the button only clicks.
  if (Share* share = world().FindObjectOfType<Share>()) share->share_game();
  Click();
}

void main_menu_1::remove_ads() {
  // Start may have run before an object with this tag existed, so the search is made again when
  // the reference is empty.
  if (!ads_obj)
    if (GameObject* ads = world().FindWithTag("ads_obj")) ads_obj = *ads;
  if (GameObject* ads = ads_obj.get()) ads->SendMessage("buy_remove_ads", {}, false);
}

// Does not quit by itself: it puts up the rating panel, and the game ends through yes_or_no with 0
// or share_close_main_menu_pressed.
void main_menu_1::exit() {
  Click();
  show_ad_with_date_checker(static_cast<int>(INTERSTITIALTYPE::ExitInterstitial));
  Hide(main_menu_panel);
  Show(rate_us_panel);
}

void main_menu_1::show_pop_up() { Show(rate_us_panel); }

void main_menu_1::yes_or_no(int answer) {
  Click();
  // Any other number changes nothing beyond the click, and the question stays open.
  if (answer != 0 && answer != 1) return;
  Hide(want_to_rate);
  // Saved before the branch, since an answer of 0 goes on to quit the game.
  world().prefs().SetInt(keys::kYesNoRateUs, answer);
  if (answer == 1)
    show_pop_up();
  else
    Quit();
}

void main_menu_1::share_close_main_menu_pressed() { Quit(); }

// The number is cast without a check, so callers must pass a value of INTERSTITIALTYPE. The
// variant below differs only in the last argument.
void main_menu_1::show_ad_with_date_checker(int occasion) {
  if (ads_obj) RequestInterstitial(world(), ads_obj, static_cast<INTERSTITIALTYPE>(occasion), true);
}

void main_menu_1::show_ad_without_date_checker(int occasion) {
  if (ads_obj) RequestInterstitial(world(), ads_obj, static_cast<INTERSTITIALTYPE>(occasion), false);
}

}  // namespace ws
