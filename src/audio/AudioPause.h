#pragma once
// On an object with one audio source: mutes it while the player's matching switch is off
// (or its volume is at 0). The switch is the one the menu writes, "Sound" or "Music".
#include <cstdint>

#include "platform/World.h"

namespace ws {

class AudioSource;

class AudioPause : public Behaviour {
 public:
  bool isMusic = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  // The per-frame rule, at once: the effects player runs it before a sound so that a switch
  // flipped this frame already holds.
  void Apply();

  static void Register(Ops<AudioPause>& ops) { ops.field("isMusic", &AudioPause::isMusic); }

 private:
  void ReadSwitch();
  // The object's source, looked up again only when its behaviours have changed.
  AudioSource* Source();

  AudioSource* source_ = nullptr;
  bool looked_ = false;
  uint32_t looked_version_ = 0;
};

}  // namespace ws
