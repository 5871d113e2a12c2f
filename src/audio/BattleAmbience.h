#pragma once
// The fighting the player hears but does not see, while a level is being fought: the
// announcer's distant gunfire is offered every `fire_every` seconds (it sounds one time in
// three, each time at another loudness) and its military ambience every `military_every`.
// It counts game time, so the start panel and the pause are quiet.
#include "platform/World.h"

namespace ws {

class interactive_sound_player;

class BattleAmbience : public Behaviour {
 public:
  Ref<interactive_sound_player> announcer;
  float fire_every = 2.5f;
  float military_every = 30;

  void Update() override;

  static void Register(Ops<BattleAmbience>& ops) {
    ops.field("announcer", &BattleAmbience::announcer)
        .field("fire_every", &BattleAmbience::fire_every)
        .field("military_every", &BattleAmbience::military_every);
  }

 private:
  double fire_clock_ = 0;
  double military_clock_ = 0;
};

}  // namespace ws
