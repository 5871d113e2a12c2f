#pragma once
// The jet an air strike brings in: it flies straight ahead, strikes once when it reaches the
// point it was aimed at, hitting every soldier near that point, and is gone a moment later.
// The announcer (tagged "interactive_sound") calls it in as it appears and is heard at the
// strike: the blast, a bigger one for three or more soldiers caught, and their cries. Where
// someone watches, `blast` bursts on each soldier caught and round the edge of the strike.
#include "platform/World.h"

namespace ws {

class AirStrikeJet : public Behaviour {
 public:
  float speed = 30;             // scene units per second
  float strikeDistance = 10;    // how far ahead the target lies when the jet appears
  float strikeRadius = 12;
  float strikeDamage = 250;
  float lifeSeconds = 3;        // it flies on this long after the strike
  float travelled = 0;
  bool struck = false;
  Template blast;  // looks only: made only in a world on screen

  void Start() override;
  void Update() override;
  void Strike();

  static void Register(Ops<AirStrikeJet>& ops) {
    ops.add("Strike", &AirStrikeJet::Strike);
    ops.field("speed", &AirStrikeJet::speed)
        .field("strikeDistance", &AirStrikeJet::strikeDistance)
        .field("strikeRadius", &AirStrikeJet::strikeRadius)
        .field("strikeDamage", &AirStrikeJet::strikeDamage)
        .field("lifeSeconds", &AirStrikeJet::lifeSeconds)
        .field("travelled", &AirStrikeJet::travelled)
        .field("struck", &AirStrikeJet::struck);
  }

 private:
  float age_ = 0;
};

}  // namespace ws
