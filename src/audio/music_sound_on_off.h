#pragma once
// On an object that carries audio sources: keeps every one of them at the saved music or
// sound volume, re-read each frame so a slider move is heard on the next frame.
#include <vector>

#include "platform/World.h"
#include "platform/audio/AudioSource.h"

namespace ws {

class music_sound_on_off : public Behaviour {
 public:
  bool isMusic = false;
  AudioClipPtr victory_sound;
  std::vector<Ref<AudioSource>> AudioSources;  // filled from the object itself

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  void stop_ingame_play_vic();

  static void Register(Ops<music_sound_on_off>& ops);

 private:
  void Collect();  // again only when the object's behaviours have changed
  void ApplySavedVolume();
  float SavedVolume();

  bool collected_ = false;
  uint32_t collected_version_ = 0;
};

}  // namespace ws
