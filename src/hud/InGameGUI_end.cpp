#include <limits>
#include <string>

#include <fmt/format.h>

#include "hud/InGameGUI.h"
#include "audio/play_fx.h"
#include "hud/MakeCrossHairRed.h"
#include "hud/show_values.h"
#include "level/GameManager.h"
#include "level/game_starter.h"
#include "menus/LevelStars.h"
#include "menus/Share.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/device/Application.h"
#include "promotion/links.h"
#include "promotion/rate_us_check.h"
#include "startup/GameManager1.h"
#include "startup/SavedKeys.h"

namespace ws {

namespace {

constexpr double kResultScreenDelay = 1.0;  // seconds of game time after the result

// Coins of a level: every soldier pays the same draw from [20, 25), vehicles and head shots
// pay fixed amounts, and winning the newest level pays a bonus that grows with the level.
constexpr int kSoldierCoinsFrom = 20;
constexpr int kSoldierCoinsTo = 25;
constexpr int kCoinsPerHumvee = 5;
constexpr int kCoinsPerHeli = 10;
constexpr int kCoinsPerHeadShot = 5;
constexpr int kNewestLevelCoinsPerLevel = 5;
constexpr int kNewestLevelCoins = 20;

constexpr int kAirStrikeGiftUnlocked = 9;  // the win that opens level 10 also gives air strikes
constexpr int kAirStrikeGift = 3;
constexpr int kArmourEveryWins = 6;
constexpr float kArmourStep = 0.1f;
constexpr int kShareCoins = 100;
constexpr int kRateAboveLevel = 3;
constexpr int kShareLevelsEvery = 3;

constexpr int kAskToRate = -1;
constexpr int kDeclinedToRate = 0;
constexpr int kAgreedToRate = 1;

void show_number(const Ref<Text>& label, int n) {
  if (Text* t = label.get()) t->text = std::to_string(n);
}
// Saved counts never wrap round: an edited save near the top of the range stays at the top.
int add_saturated(int balance, int amount) {
  const long long sum = static_cast<long long>(balance) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// Pays into the saved balance and tells the labels. False when the store did not take the
// new balance: the screens must then not show those coins as the player's.
bool pay_coins(World& world, int amount, const char* reason) {
  auto& prefs = world.prefs();
  const int total = add_saturated(prefs.GetInt(keys::kTotalCoins, keys::defaults::kCoinsRead), amount);
  if (!prefs.SetInt(keys::kTotalCoins, total)) {
    world.log().Warning(fmt::format("Level end: {} coins ({}) could not be saved and are not shown", amount, reason));
    return false;
  }
  world.Trace("coins_paid", {{"amount", amount}, {"total", total}, {"reason", reason}});
  show_values::ShowAll(world);
  return true;
}

// The share bonus; whether it was paid.
bool pay_share_bonus(InGameGUI& gui) {
  if (!pay_coins(gui.world(), kShareCoins, "share")) return false;
  gui.total_coins = add_saturated(gui.total_coins, kShareCoins);
  show_number(gui.game_end_total_coins, gui.total_coins);
  return true;
}

void share_the_game(World& world) {
  if (auto* sharer = world.FindObjectOfType<Share>()) sharer->share_game();
}

// The rate-or-more-games button picks its mode again after the player's answer.
void rerun_rate_button(World& world) {
  if (auto* b = world.FindObjectOfType<rate_us_check>()) b->Do_Rate_Us_Things();
}

void show_on_camera_canvas(const ObjectRef& canvas_obj) {
  if (GameObject* o = canvas_obj.get())
    if (auto* canvas = o->GetComponent<Canvas>()) canvas->renderMode = RenderMode::ScreenSpaceCamera;
}

}  // namespace

void InGameGUI::RegisterEnd(Ops<InGameGUI>& ops) {
  ops.add("game_is_ended", &InGameGUI::game_is_ended)
      .add("calculate_scores", &InGameGUI::calculate_scores)
      .add("make_game_end_mode", &InGameGUI::make_game_end_mode)
      .add("next_button_pressed", &InGameGUI::next_button_pressed)
      .add("buy_button_pressed", &InGameGUI::buy_button_pressed)
      .add("reward_video_add_coins", &InGameGUI::reward_video_add_coins)
      .add("share_game", &InGameGUI::share_game)
      .add("simple_share", &InGameGUI::simple_share)
      .add("share_close_btn", &InGameGUI::share_close_btn)
      .add("ok_pressed_share_added_coins", &InGameGUI::ok_pressed_share_added_coins)
      .add("share_add_coins", &InGameGUI::share_add_coins)
      .add("ok_pressed_doubled", &InGameGUI::ok_pressed_doubled)
      .add("rate_us_pressed", &InGameGUI::rate_us_pressed)
      .add("yes_or_no", &InGameGUI::yes_or_no)
      .add("oprn_rate_check", &InGameGUI::oprn_rate_check)
      .add("check_is_heyzap_avail", &InGameGUI::check_is_heyzap_avail)
      .add("success_effect_completed", &InGameGUI::success_effect_completed)
      .add("close_reward_panel", &InGameGUI::close_reward_panel)
      .add("coins_add_pressed", &InGameGUI::coins_add_pressed)
      .add("remove_ads", &InGameGUI::remove_ads)
      .add("open_more_games", &InGameGUI::open_more_games)
      .add("GiftOkPressed", &InGameGUI::GiftOkPressed);
  ops.field("is_game_ended", &InGameGUI::is_game_ended)
      .field("game_status", &InGameGUI::game_status)
      .field("soldier_killed", &InGameGUI::soldier_killed)
      .field("head_shot_count", &InGameGUI::head_shot_count)
      .field("infantry_units_killed", &InGameGUI::infantry_units_killed)
      .field("heli_destroyed", &InGameGUI::heli_destroyed)
      .field("total_coins", &InGameGUI::total_coins)
      .field("Weapons", &InGameGUI::Weapons)
      .field("StarterScript", &InGameGUI::StarterScript)
      .field("scrath_panel", &InGameGUI::scrath_panel)
      .field("level_success_panel", &InGameGUI::level_success_panel)
      .field("level_fail_panel", &InGameGUI::level_fail_panel)
      .field("game_end_total_coins", &InGameGUI::game_end_total_coins)
      .field("double_coins_text", &InGameGUI::double_coins_text)
      .field("GiftWeaponPanel", &InGameGUI::GiftWeaponPanel)
      .field("ArmourUpgradedPanel", &InGameGUI::ArmourUpgradedPanel)
      .field("InGameCanvas", &InGameGUI::InGameCanvas)
      .field("want_to_rate", &InGameGUI::want_to_rate)
      .field("rate_us_panel", &InGameGUI::rate_us_panel)
      .field("share_us_panel", &InGameGUI::share_us_panel)
      .field("share_added_coins", &InGameGUI::share_added_coins)
      .field("doubled_panel", &InGameGUI::doubled_panel)
      .field("reward_panel", &InGameGUI::reward_panel)
      .field("not_enough_panel", &InGameGUI::not_enough_panel);
}

void InGameGUI::game_is_ended(bool status) {
  world().prefs().SetInt(keys::kPlayingFirstTime, keys::defaults::kPlayingFirstTime);
  // Both end routes may arrive in the same level (a death during the announced delay); the
  // player sees the first one.
  if (is_game_ended) return;
  is_game_ended = true;
  game_status = status;
  Invoke("calculate_scores", kResultScreenDelay);
  Invoke("make_game_end_mode", kResultScreenDelay);
}

void InGameGUI::make_game_end_mode() { Mode = 2; }

// A won level's stars go into its digit of the saved star string (level n at position n, as
// the level tiles and the stars counter read it), kept at the best the level was won with.
void InGameGUI::keep_stars() {
  auto& prefs = world().prefs();
  std::string stars = prefs.GetString(keys::kStarsValue1, keys::defaults::kStars);
  if (level_no < 1 || static_cast<size_t>(level_no) >= stars.size()) return;
  const int earned = stars_for_health(health_left_);
  if (LevelStars::Earned(stars, level_no) >= earned) return;
  stars[static_cast<size_t>(level_no)] = static_cast<char>('0' + earned);
  if (prefs.SetString(keys::kStarsValue1, stars))
    world().Trace("stars_earned", {{"level", level_no}, {"stars", earned}});
}

void InGameGUI::calculate_scores() {
  World& w = world();
  show_ad_without_date_checker(INTERSTITIALTYPE::LevelEndInterstitial);

  // Auto-shoot stops for the rest of the level; the saved setting brings it back next level.
  if (MakeCrossHairRed* aim = AutoSHootScript.get()) aim->IsAutoShootAllowed = false;
  Active = false;
  if (Image* img = AutoShootImage.get()) img->sprite = OffAutoShootSprite;

  SetActive({&Weapons, &GamePlayCanvas, &GamePLayUiCanvas}, false);
  // The tutorial's hint goes with the fight: it would show through the result screens.
  if (game_starter* starter = StarterScript.get()) SetActive({&starter->FirstPersonRig, &starter->TutorialMian}, false);

  soldier_killed = GameManager::soldier_killed;
  head_shot_count = GameManager::head_shot_count;
  infantry_units_killed = GameManager::humvee_destroyed;
  heli_destroyed = GameManager::heli_destroyed;

  const int per_soldier = w.random().Range(kSoldierCoinsFrom, kSoldierCoinsTo);
  int coins = kCoinsPerHumvee * infantry_units_killed + per_soldier * soldier_killed +
              kCoinsPerHeli * heli_destroyed + kCoinsPerHeadShot * head_shot_count;
  if (level_no >= w.prefs().GetInt(keys::kLevelsUnlocked)) coins += kNewestLevelCoinsPerLevel * level_no + kNewestLevelCoins;
  total_coins = coins;

  SetActive({&ingame_penel, &pause_panel, &scrath_panel}, false);
  if (!game_status) {
    // A failed screen shows and pays no coins, whatever the level would have paid.
    w.Trace("result_screen", {{"won", false}, {"coins", 0}, {"level", level_no}});
    SetActive(level_fail_panel, true);
    return;
  }

  // What the store did not keep is not shown as the player's: coins, gift or armour.
  auto& prefs = w.prefs();
  if (!pay_coins(w, coins, "level")) total_coins = 0;
  w.Trace("result_screen", {{"won", true}, {"coins", total_coins}, {"level", level_no}});

  const int unlocked = prefs.GetInt(keys::kLevelsUnlocked);
  if (level_no >= unlocked) {
    if (unlocked == kAirStrikeGiftUnlocked)
      prefs.SetInt(keys::kAirStrikeCount, add_saturated(prefs.GetInt(keys::kAirStrikeCount), kAirStrikeGift));
    if (prefs.SetInt(keys::kLevelsUnlocked, add_saturated(unlocked, 1)))
      w.Trace("level_unlocked", {{"n", add_saturated(unlocked, 1)}});
  }

  keep_stars();

  // The gift of level n is weapon n, handed out once: its key marks it as given.
  const std::string gift_key = keys::LevelWeapon(level_no);
  if (!prefs.HasKey(gift_key) && level_no >= 0 && static_cast<size_t>(level_no) < GiftWeaponPanel.size())
    if (GameObject* panel = GiftWeaponPanel[level_no].get(); panel && prefs.SetInt(gift_key, 1)) {
      SetActive(Radar, false);
      show_on_camera_canvas(InGameCanvas);
      panel->SetActive(true);
      w.Trace("gift_shown", {{"weapon", level_no}});
    }

  const int wins = add_saturated(prefs.GetInt(keys::kRunningLevel, keys::defaults::kRunningLevel), 1);
  if (prefs.SetInt(keys::kRunningLevel, wins) && wins % kArmourEveryWins == 0) {
    const float armour = prefs.GetFloat(keys::kPlayerArmour, keys::defaults::kPlayerArmour);
    const float upgraded = armour + armour * kArmourStep;
    if (prefs.SetFloat(keys::kPlayerArmour, upgraded)) {
      SetActive(Radar, false);
      show_on_camera_canvas(InGameCanvas);
      SetActive(ArmourUpgradedPanel, true);
      w.Trace("armour_upgraded", {{"from", armour}, {"to", upgraded}});
    }
  }

  SetActive(level_success_panel, true);
  show_number(game_end_total_coins, total_coins);
  show_number(game_end_enimies_killed_count, soldier_killed);
  if (level_no > kRateAboveLevel) oprn_rate_check();
}

void InGameGUI::next_button_pressed() {
  World& w = world();
  w.SetTimeScale(1);
  level_no += 1;
  GameManager::level_no += 1;
  SetActive(loading_obj, true);
  GameManager1::make_weapon_selection = true;
  if (GameObject* loading = loading_obj.get()) loading->SendMessage("start_loading", std::string("main_menu"));
  PlayClickSound(w);
}

void InGameGUI::buy_button_pressed() {
  SetActive(store_panel, true);
  // As from the item buttons: the level's store panel does not handle its way back yet.
  if (GameObject* store = store_panel.get()) store->SendMessage("set_prev_panel", level_fail_panel, false);
  SetActive(level_fail_panel, false);
  world().Trace("item_store_opened", {{"from", "level_failed"}});
  if (GameObject* cam = world().MainCamera()) cam->SendMessage("play_click_sound", {}, false);
}

void InGameGUI::reward_video_add_coins() {
  if (!pay_coins(world(), total_coins, "double")) return;
  SetActive(doubled_panel, true);
  total_coins = add_saturated(total_coins, total_coins);
  show_number(double_coins_text, total_coins);
  show_number(game_end_total_coins, total_coins);
}

void InGameGUI::share_game() {
  world().prefs().SetInt(keys::kShareUsPrompt, 1);
  share_the_game(world());
  const bool paid = pay_share_bonus(*this);
  PlayClickSound(world());
  SetActive(share_us_panel, false);
  SetActive(share_added_coins, paid);  // its "+100" would not be true
  PlayClickSound(world());
}

void InGameGUI::share_add_coins() {
  pay_share_bonus(*this);
  PlayClickSound(world());
}

void InGameGUI::simple_share() {
  share_the_game(world());
  PlayClickSound(world());
}

void InGameGUI::share_close_btn() {
  SetActive(share_us_panel, false);
  PlayClickSound(world());
}

void InGameGUI::ok_pressed_share_added_coins() {
  SetActive({&share_us_panel, &share_added_coins}, false);
  PlayClickSound(world());
}

void InGameGUI::ok_pressed_doubled() {
  SetActive(doubled_panel, false);
  PlayClickSound(world());
}

void InGameGUI::oprn_rate_check() {
  switch (world().prefs().GetInt(keys::kYesNoRateUs)) {
    case kAskToRate: SetActive(want_to_rate, true); break;
    case kAgreedToRate: check_is_heyzap_avail(); break;
    default: break;  // declined: never asked again
  }
}

void InGameGUI::yes_or_no(int temp) {
  auto& prefs = world().prefs();
  if (temp == 0) {
    SetActive(want_to_rate, false);
    prefs.SetInt(keys::kYesNoRateUs, kDeclinedToRate);
    rerun_rate_button(world());
  } else if (temp == 1) {
    SetActive(want_to_rate, false);
    prefs.SetInt(keys::kYesNoRateUs, kAgreedToRate);
    check_is_heyzap_avail();
  }
  PlayClickSound(world());
}

void InGameGUI::check_is_heyzap_avail() {
  const bool rated = world().prefs().GetInt(keys::kRateUsPressed) != 0;
  if (!rated && level_no == 1) {
    SetActive(rate_us_panel, true);
  } else if (rated || level_no % kShareLevelsEvery != 0) {
    SetActive(rate_us_panel, true);
    SetActive(share_us_panel, false);
  } else {
    // Not rated yet on every third level: the share offer stays beside the rate panel.
    SetActive(rate_us_panel, true);
  }
}

void InGameGUI::rate_us_pressed() {
  world().app().OpenURL(links::rate_us_link, world().log());
  world().prefs().SetInt(keys::kRateUsPressed, 1);
  PlayClickSound(world());
}

void InGameGUI::success_effect_completed() {
  if (level_no > kRateAboveLevel) oprn_rate_check();
}

void InGameGUI::close_reward_panel() {
  SetActive(reward_panel, false);
  if (GameObject* p = not_enough_panel.get(); p && p->activeSelf()) p->SetActive(false);
  SetActive(store_panel, true);
  if (GameObject* cam = world().MainCamera()) cam->SendMessage("Click");
  show_values::ShowAll(world());
}

void InGameGUI::coins_add_pressed() { SetActive(not_enough_panel, true); }

void InGameGUI::remove_ads() {
  if (!ads_obj) {
    if (GameObject* found = world().FindWithTag("ads_obj")) ads_obj = *found;
  }
  if (GameObject* ads = ads_obj.get()) ads->SendMessage("buy_remove_ads");
}

void InGameGUI::open_more_games() { world().app().OpenURL(links::more_games_link1, world().log()); }

void InGameGUI::GiftOkPressed(ObjectRef PrObj) {
  SetActive(PrObj, false);
  PlayClickSound(world());
}

}  // namespace ws
