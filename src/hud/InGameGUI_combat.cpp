/*
 * Runs the interface during the fight: it shows health, kills and the clock, and turns button
 * presses into pausing, scene changes and item use. Awake restores the auto-shoot setting, and
 * Start finds the helpers and fills the read-outs. From then on Update moves the clock and
 * LateUpdate refreshes the counters. The clock reports a lost level through manager_script, and
 * the item buttons work through store_controller. Helpers and labels are tested before use, so a
 * level may leave them out.
 */
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ads/AdRequests.h"
#include "audio/play_fx.h"
#include "hud/InGameGUI.h"
#include "hud/MakeCrossHairRed.h"
#include "hud/RadarHandler.h"
#include "level/EnemyWaveSystem.h"
#include "level/GameManager.h"
#include "level/store_item_controller.h"
#include "platform/Parse.h"
#include "platform/SettingsStore.h"
#include "platform/device/Application.h"
#include "startup/SavedKeys.h"

namespace ws {

namespace {

// A label the level does not set is skipped, so callers need no test of their own.
void set_text(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}

// The clock's "00" pattern: rounded to the nearest whole number, at least two digits.
// Written by hand for the usual 0-99: the clock is set every frame.
std::string two_digits(double v) {
  const auto n = static_cast<long long>(std::round(v));
  if (n < 0 || n > 99) return fmt::format("{:02}", n);
  // The braces build a string of these two characters: for 7, 7 / 10 gives '0' and 7 % 10 gives
  // '7', so "07".
  return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

}  // namespace

void InGameGUI::RegisterCombat(Ops<InGameGUI>& ops) {
  ops.add("GetAutoShootFromPref", &InGameGUI::GetAutoShootFromPref)
      .add("show_ad_with_date_checker", &InGameGUI::show_ad_with_date_checker)
      .add("show_ad_without_date_checker", &InGameGUI::show_ad_without_date_checker)
      .add("AutoShootButtonPressed", &InGameGUI::AutoShootButtonPressed)
      .add("health_changes", &InGameGUI::health_changes)
      .add("update_soldier_killed", &InGameGUI::update_soldier_killed)
      .add("update_time_gui", &InGameGUI::update_time_gui)
      .add("paused_btn_pressed", &InGameGUI::paused_btn_pressed)
      .add("resume_pressed", &InGameGUI::resume_pressed)
      .add("restart_btn_pressed", &InGameGUI::restart_btn_pressed)
      .add("home_btn_pressed", &InGameGUI::home_btn_pressed)
      .add("refresh_values", &InGameGUI::refresh_values)
      .add("start_play", &InGameGUI::start_play)
      .add("air_strike_pressed", &InGameGUI::air_strike_pressed)
      .add("medi_kit_pressed", &InGameGUI::medi_kit_pressed)
      .add("Hide_Banner", &InGameGUI::Hide_Banner);
  ops.field("Mode", &InGameGUI::Mode)
      .field("level_no", &InGameGUI::level_no)
      .field("manager_script", &InGameGUI::manager_script)
      .field("store_controller", &InGameGUI::store_controller)
      .field("ads_obj", &InGameGUI::ads_obj)
      .field("WaveSystem", &InGameGUI::WaveSystem)
      .field("GamePlayCanvas", &InGameGUI::GamePlayCanvas)
      .field("GamePLayUiCanvas", &InGameGUI::GamePLayUiCanvas)
      .field("ingame_penel", &InGameGUI::ingame_penel)
      .field("pause_panel", &InGameGUI::pause_panel)
      .field("loading_obj", &InGameGUI::loading_obj)
      .field("health_image", &InGameGUI::health_image)
      .field("health_value_count", &InGameGUI::health_value_count)
      .field("enemies_killed_count", &InGameGUI::enemies_killed_count)
      .field("head_shot_count_text", &InGameGUI::head_shot_count_text)
      .field("game_end_enimies_killed_count", &InGameGUI::game_end_enimies_killed_count)
      .field("time_remain", &InGameGUI::time_remain)
      .field("time_remain_text", &InGameGUI::time_remain_text)
      .field("Radar", &InGameGUI::Radar)
      .field("AutoSHootScript", &InGameGUI::AutoSHootScript)
      .field("Active", &InGameGUI::Active)
      .field("OnAutoShootSprite", &InGameGUI::OnAutoShootSprite)
      .field("OffAutoShootSprite", &InGameGUI::OffAutoShootSprite)
      .field("AutoShootImage", &InGameGUI::AutoShootImage)
      .field("total_air_strikes", &InGameGUI::total_air_strikes)
      .field("total_medic_packs", &InGameGUI::total_medic_packs)
      .field("total_shields", &InGameGUI::total_shields)
      .field("air_strike_count", &InGameGUI::air_strike_count)
      .field("medi_kit_count", &InGameGUI::medi_kit_count)
      .field("store_panel", &InGameGUI::store_panel);
}

// ---- set-up

void InGameGUI::Awake() {
  Mode = 0;
  Application& app = world().app();
  app.sleepTimeout = SleepTimeout::NeverSleep;
  app.orientation = ScreenOrientation::LandscapeLeft;
  GetAutoShootFromPref();
  // Radar is replaced only when the tagged canvas carries a RadarHandler; otherwise the registered
  // field keeps its value.
  if (GameObject* hud = world().FindWithTag("HudCanvas"))
    if (auto* holder = hud->GetComponent<RadarHandler>()) Radar = holder->Radar;
  SetActive(Radar, true);
}

void InGameGUI::Start() {
  level_no = GameManager::level_no;
  if (GameObject* o = world().FindWithTag("store_item_controller")) store_controller = o->GetComponent<store_item_controller>();
  // The manager is looked for on this same object, not by tag like the other two.
  manager_script = GetComponent<GameManager>();
  if (GameObject* o = world().FindWithTag("ads_obj")) ads_obj = *o;
  keys::SetIntIfAbsent(world().prefs(), keys::kVideoWatched, keys::defaults::kVideoWatched);
  // No damage yet: this writes 100 to the read-out and to health_left_, from which keep_stars
  // later works out the stars.
  health_changes(0);
  world().app().orientation = ScreenOrientation::LandscapeLeft;

  update_soldier_killed();
  // A level without a time limit shows no clock.
  counting_down_ = time_remain > 0;
  if (counting_down_)
    update_time_gui();
  else if (Text* t = time_remain_text.get())
    t->gameObject().SetActive(false);
}

// The clock runs in game time, so it stands still behind the start panel and while paused.
void InGameGUI::Update() {
  if (!counting_down_) return;
  // Once a result is in, the clock stops for good, so running out of time cannot report a loss on
  // a level already decided.
  if (is_game_ended) {
    counting_down_ = false;
    return;
  }
  // A frame rarely ends exactly on zero: with 0.01 s left and a 0.02 s frame the difference is
  // -0.01, which is held at 0 so that the label never shows a negative time.
  time_remain = std::max(0.0f, time_remain - static_cast<float>(world().deltaTime()));
  if (time_remain <= 0) counting_down_ = false;  // the level is lost once, below
  update_time_gui();
}

// Deaths are counted by the wave spawner during the frame; the counters catch up once it is done.
void InGameGUI::LateUpdate() {
  // Comparing with the numbers last shown means the label texts are built again only after a
  // change, not in each frame.
  if (GameManager::soldier_killed != shown_kills_ || GameManager::head_shot_count != shown_head_shots_)
    update_soldier_killed();
}

// ---- auto-shoot

void InGameGUI::show_auto_shoot() {
  // The picture follows Active, so callers set Active first.
  if (Image* img = AutoShootImage.get()) img->sprite = Active ? OnAutoShootSprite : OffAutoShootSprite;
}

void InGameGUI::GetAutoShootFromPref() {
  auto& prefs = world().prefs();
  // A missing setting is saved with its default first, so the read below works the same on a first
  // run as on later ones.
  if (!prefs.HasKey(keys::kAutoShoot)) prefs.SetInt(keys::kAutoShoot, keys::defaults::kAutoShoot);
  Active = prefs.GetInt(keys::kAutoShoot) != 0;
  if (MakeCrossHairRed* aim = AutoSHootScript.get()) aim->IsAutoShootAllowed = Active;
  show_auto_shoot();
}

// Keeps four things in step: the saved setting, the aim script's permission, Active and the
// button's picture. Without an aim script the choice is still saved, and GetAutoShootFromPref
// picks it up next time.
void InGameGUI::AutoShootButtonPressed() {
  MakeCrossHairRed* aim = AutoSHootScript.get();
  if (Active) {
    if (aim) aim->IsAutoShootAllowed = false;
    world().prefs().SetInt(keys::kAutoShoot, 0);
  } else {
    world().prefs().SetInt(keys::kAutoShoot, 1);
    if (aim) aim->IsAutoShootAllowed = true;
  }
  Active = !Active;
  show_auto_shoot();
  PlayClickSound(world());
}

// ---- read-outs

void InGameGUI::health_changes(int overall_damage) {
  // The argument is the total damage so far, not the last blow: blows of 20 and then 10 must
  // arrive as 20 and 30, giving 80 and 70.
  const int health = 100 - overall_damage;
  health_left_ = std::clamp(health, 0, 100);
  if (Image* bar = health_image.get()) {
    // The cast matters: in whole numbers 70 / 100 would be 0, not 0.7.
    bar->set_fillAmount(static_cast<float>(health) / 100);
    // The bar's own shrinking foreground, where it has one.
    bar->gameObject().SendMessage("change_health", health, false);
  }
  set_text(health_value_count, std::to_string(std::clamp(health, 0, 100)));
}

void InGameGUI::update_soldier_killed() {
  // Remembering what is shown is what keeps LateUpdate from calling this again until a count
  // changes.
  shown_kills_ = GameManager::soldier_killed;
  shown_head_shots_ = GameManager::head_shot_count;
  set_text(enemies_killed_count, std::to_string(shown_kills_));
  set_text(head_shot_count_text, std::to_string(shown_head_shots_));
  // The result screen's kill count is kept up to date during the fight, since calculate_scores
  // writes that label only for a won level.
  if (Text* kills = enemies_killed_count.get()) set_text(game_end_enimies_killed_count, kills->text);
}

void InGameGUI::update_time_gui() {
  const double t = time_remain;
  // Whole minutes, then the seconds left over: 125 gives floor(125 / 60) = 2 and a remainder of 5,
  // shown as "02:05".
  set_text(time_remain_text, two_digits(std::floor(t / 60)) + ":" + two_digits(std::fmod(t, 60.0)));
  // A time of 0 loses the level, and 0 is also what a level without a limit holds. Start and
  // Update therefore call this method only while the level is counting down.
  if (t <= 0)
    if (GameManager* gm = manager_script.get()) gm->game_lost_called();
  // The label turns red at 10 seconds and is not turned back here, even if time_remain were raised
  // again.
  if (t <= kRedAtSeconds)
    if (Text* label = time_remain_text.get()) label->color = Color{1, 0, 0, 1};
}

// ---- pause menu

void InGameGUI::paused_btn_pressed() {
  show_ad_with_date_checker(INTERSTITIALTYPE::PauseInterstitial);
  SetActive(GamePlayCanvas, false);
  SetActive(GamePLayUiCanvas, false);
  if (EnemyWaveSystem* waves = WaveSystem.get()) waves->StopAllEnemies();
  SetActive(ingame_penel, false);
  SetActive(pause_panel, true);
  // With game time stopped, Update subtracts nothing and the countdown holds its value until the
  // scale is set again.
  world().SetTimeScale(0);
  Mode = 1;
  world().Trace("paused", {{"level", level_no}});
  PlayClickSound(world());
}

void InGameGUI::resume_pressed() {
  // The scale is set to 1 outright; a different speed from before the pause is not remembered.
  world().SetTimeScale(1);
  Mode = 0;
  SetActive(pause_panel, false);
  if (EnemyWaveSystem* waves = WaveSystem.get()) waves->StartAllEnemies();
  SetActive(GamePlayCanvas, true);
  SetActive(GamePLayUiCanvas, true);
  world().Trace("resumed", {{"level", level_no}});
  PlayClickSound(world());
}

void InGameGUI::restart_btn_pressed() {
  // The pause leaves the scale at 0, so it is lifted before loading begins, or game time would
  // stay stopped.
  world().SetTimeScale(1);
  // The loading object does the actual scene change. Without one, game time still runs again and
  // the key below is still saved.
  if (GameObject* loading = loading_obj.get()) {
    loading->SetActive(true);
    loading->SendMessage("start_loading_loaded");
  }
  PlayClickSound(world());
  world().prefs().SetInt(keys::kPlayingFirstTime, 0);
}

void InGameGUI::home_btn_pressed() {
  world().SetTimeScale(1);
  if (GameObject* loading = loading_obj.get()) {
    loading->SetActive(true);
    // Works like a restart, except that the message names the scene to load.
    loading->SendMessage("start_loading", std::string("main_menu"));
  }
  PlayClickSound(world());
  world().prefs().SetInt(keys::kPlayingFirstTime, 0);
}

// ---- what the in-level store panel asks for

void InGameGUI::refresh_values() {
  if (store_item_controller* items = store_controller.get()) items->calculate_variable_values();
}

void InGameGUI::start_play() {
  world().SetTimeScale(1);
  // Loads the current scene again by its index, directly and without the loading object that the
  // restart button uses.
  world().LoadScene(world().ActiveScene().buildIndex);
}

// ---- the item buttons

void InGameGUI::set_items_gui_values(int air_strike_value, int medic_pack_value, int shield_count_value) {
  // The item buttons decide by these fields, not by the label texts, so both are set together. The
  // shield count has no label here.
  total_air_strikes = air_strike_value;
  total_medic_packs = medic_pack_value;
  total_shields = shield_count_value;
  set_text(air_strike_count, std::to_string(air_strike_value));
  set_text(medi_kit_count, std::to_string(medic_pack_value));
}

// The from text goes only into the trace, to tell which button led to the store.
void InGameGUI::open_item_store(const char* from) {
  SetActive(store_panel, true);
  // The store panel of this level has no return handling yet; it is not an error to miss it.
  if (GameObject* store = store_panel.get()) store->SendMessage("set_prev_panel", ingame_penel, false);
  SetActive(ingame_penel, false);
  world().Trace("item_store_opened", {{"from", from}});
}

void InGameGUI::air_strike_pressed() {
  // The count is only tested here, not lowered. With none left, the press opens the store instead.
  if (total_air_strikes > 0) {
    if (store_item_controller* items = store_controller.get()) items->bombard_enemies();
    if (GameObject* cam = world().MainCamera()) cam->SendMessage("play_request_air_strike", {}, false);
    return;
  }
  open_item_store("air_strike");
}

void InGameGUI::medi_kit_pressed() {
  // The rule reads the number on screen; one that is not a whole number means "not now".
  Text* label = health_value_count.get();
  int health = 0;
  if (!label || !ParseInt(label->text, health)) return;
  // At 79 the press goes on, at 80 it ends here. This test comes before the count, so a healthy
  // player without kits is not sent to the store either.
  if (health >= kMedicKitBelow) return;
  if (total_medic_packs > 0) {
    if (store_item_controller* items = store_controller.get()) items->use_medic_kit();
    return;
  }
  open_item_store("medic_kit");
}

// ---- ads

void InGameGUI::show_ad_with_date_checker(INTERSTITIALTYPE type) { RequestInterstitial(world(), ads_obj, type, true); }

// Differs from the call above only in the last argument; the level's end uses this one, the pause
// button the other.
void InGameGUI::show_ad_without_date_checker(INTERSTITIALTYPE type) {
  RequestInterstitial(world(), ads_obj, type, false);
}

// Banners have no ad manager to go to yet: until the advertising work brings one, these ask
// nothing of anybody.
void InGameGUI::Show_Banner(BANNERTYPE) {}
void InGameGUI::Hide_Banner() {}

}  // namespace ws
