#pragma once
// Replays its own object's audio source when a scene binding asks (footsteps, say).
#include "platform/World.h"

namespace ws {

class FooterSound : public Behaviour {
 public:
  void PLaySound();

  static void Register(Ops<FooterSound>& ops) { ops.add("PLaySound", &FooterSound::PLaySound); }
};

}  // namespace ws
