#pragma once
// The effects player on each scene's main camera: button and event sounds, asked for by
// named messages ("Click", "play_request_air_strike", ...) and layered on the camera's source.
#include <vector>

#include "platform/World.h"
#include "platform/audio/AudioSource.h"

namespace ws {

class play_fx : public Behaviour {
 public:
  AudioClipPtr click;
  AudioClipPtr back_btn;
  AudioClipPtr buy_btn;
  AudioClipPtr upgrade_btn;
  AudioClipPtr weapon_equip_btn;
  AudioClipPtr medic_sound;
  AudioClipPtr request_air_strike;
  AudioClipPtr open_fire;
  std::vector<AudioClipPtr> mission_accomplish;
  AudioClipPtr under_heavy_fire;
  std::vector<AudioClipPtr> player_killed;
  AudioClipPtr play_sound;
  AudioClipPtr Lock;

  void Click();
  void LockButton();
  void play_back_sound();
  void play_buy_sound();
  void play_upgrade_sound();
  void play_equip_sound();
  void play_medic_sound();
  void play_btn_pressed();
  void play_request_air_strike();
  void play_open_fire_sound();
  void play_mission_accomplish_sound();
  void play_under_heavy_fire();
  void play_player_killed_sound();
  void play_click_sound();

  // Whether effects may sound: only switched-off sounds with the volume at 0 skip them here;
  // a switched-off sound plays muted through the camera's AudioPause, brought up to date first.
  static bool EffectsAllowed();

  static void Register(Ops<play_fx>& ops);

 private:
  void Play(const AudioClipPtr& clip, float scale);
  AudioClipPtr Pick(const std::vector<AudioClipPtr>& list);
};

// The button sound: the main camera's effects player answers "Click".
inline void PlayClickSound(World& world) {
  if (GameObject* cam = world.MainCamera()) cam->SendMessage("Click", {}, false);
}

}  // namespace ws
