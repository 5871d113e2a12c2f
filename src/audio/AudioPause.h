#pragma once
// On an object with one audio source: mutes it while the player's matching switch is off
// (or its volume is at 0). The switch is the one the menu writes, "Sound" or "Music".
#include "platform/World.h"

namespace ws {

class AudioPause : public Behaviour {
 public:
  bool isMusic = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Register(Ops<AudioPause>& ops) { ops.field("isMusic", &AudioPause::isMusic); }

 private:
  void ReadSwitch();
};

}  // namespace ws
