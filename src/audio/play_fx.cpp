/*
 * Plays button and event effects as one-shots on its own object's audio source. The public methods
 * only pair a clip with a loudness and pass both to Play, which decides whether effects may sound,
 * finds the source and refreshes the pause component first. Events with several recordings choose
 * one through Pick beforehand. The components are looked up on each call, so no start-up step has
 * to come first.
 */
#include "audio/play_fx.h"

#include "audio/AudioPause.h"
#include "platform/Random.h"
#include "startup/GameManager1.h"

namespace ws {

namespace {
constexpr float kFull = 1.0f;
constexpr float kShopButton = 0.8f;  // back, buy, upgrade, equip
constexpr float kSoft = 0.3f;        // medic kit, play button
}  // namespace

// These strings are how messages find the methods: PlayClickSound sends "Click" and asks for no
// C++ name, so that entry must keep its spelling.
void play_fx::Register(Ops<play_fx>& ops) {
  ops.add("Click", &play_fx::Click)
      .add("LockButton", &play_fx::LockButton)
      .add("play_back_sound", &play_fx::play_back_sound)
      .add("play_buy_sound", &play_fx::play_buy_sound)
      .add("play_upgrade_sound", &play_fx::play_upgrade_sound)
      .add("play_equip_sound", &play_fx::play_equip_sound)
      .add("play_medic_sound", &play_fx::play_medic_sound)
      .add("play_btn_pressed", &play_fx::play_btn_pressed)
      .add("play_request_air_strike", &play_fx::play_request_air_strike)
      .add("play_open_fire_sound", &play_fx::play_open_fire_sound)
      .add("play_mission_accomplish_sound", &play_fx::play_mission_accomplish_sound)
      .add("play_under_heavy_fire", &play_fx::play_under_heavy_fire)
      .add("play_player_killed_sound", &play_fx::play_player_killed_sound)
      .add("play_click_sound", &play_fx::play_click_sound);
  ops.field("click", &play_fx::click)
      .field("back_btn", &play_fx::back_btn)
      .field("buy_btn", &play_fx::buy_btn)
      .field("upgrade_btn", &play_fx::upgrade_btn)
      .field("weapon_equip_btn", &play_fx::weapon_equip_btn)
      .field("medic_sound", &play_fx::medic_sound)
      .field("request_air_strike", &play_fx::request_air_strike)
      .field("open_fire", &play_fx::open_fire)
      .field("mission_accomplish", &play_fx::mission_accomplish)
      .field("under_heavy_fire", &play_fx::under_heavy_fire)
      .field("player_killed", &play_fx::player_killed)
      .field("play_sound", &play_fx::play_sound)
      .field("Lock", &play_fx::Lock);
}

// Either condition is enough: volume 0.4 with sounds switched off passes, and so does volume 0
// with sounds on.
bool play_fx::EffectsAllowed() { return GameManager1::sound_volume > 0 || !GameManager1::isSoundMute; }

void play_fx::Play(const AudioClipPtr& clip, float scale) {
  // Also ends the call for the null that Pick returns when an event has no recordings.
  if (!EffectsAllowed() || !clip) return;
  auto* source = GetComponent<AudioSource>();
  if (!source) return;
  // Has to come before PlayOneShot, so that the source is up to date when the effect starts.
  // Without an AudioPause on the object the effect plays on the source as it stands.
  if (auto* pause = GetComponent<AudioPause>()) pause->Apply();
  source->PlayOneShot(clip, scale);
}

AudioClipPtr play_fx::Pick(const std::vector<AudioClipPtr>& list) {
  if (list.empty()) return nullptr;
  // The size is an exclusive bound: four recordings give an index from 0 to 3.
  return list[static_cast<size_t>(world().random().Range(0, static_cast<int>(list.size())))];
}

void play_fx::Click() { Play(click, kFull); }
void play_fx::LockButton() { Play(Lock, kFull); }
void play_fx::play_back_sound() { Play(back_btn, kShopButton); }
void play_fx::play_buy_sound() { Play(buy_btn, kShopButton); }
void play_fx::play_upgrade_sound() { Play(upgrade_btn, kShopButton); }
void play_fx::play_equip_sound() { Play(weapon_equip_btn, kShopButton); }
void play_fx::play_medic_sound() { Play(medic_sound, kSoft); }
void play_fx::play_btn_pressed() { Play(play_sound, kSoft); }
void play_fx::play_request_air_strike() { Play(request_air_strike, kFull); }
void play_fx::play_open_fire_sound() { Play(open_fire, kFull); }
// The variant is drawn before the rule is asked, so silenced runs draw the same numbers.
void play_fx::play_mission_accomplish_sound() {
  AudioClipPtr clip = Pick(mission_accomplish);
  Play(clip, kFull);
}
void play_fx::play_under_heavy_fire() { Play(under_heavy_fire, kFull); }
void play_fx::play_player_killed_sound() {
  AudioClipPtr clip = Pick(player_killed);
  Play(clip, kFull);
}
// Gives the same result as Click, under a second registered name.
void play_fx::play_click_sound() { Play(click, kFull); }

}  // namespace ws
