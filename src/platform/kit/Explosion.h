#pragma once
// A blast seen from afar: a white flash for a moment, a fireball that swells and burns out,
// and a cloud of smoke that rises, spreads and fades, after which the whole thing is gone.
// Counts in seconds from its start. Looks only: the damage is the caller's.
#include "platform/World.h"

namespace ws {

class Explosion : public Behaviour {
 public:
  ObjectRef flash;     // glowing, shown only at the start
  ObjectRef fireball;  // glowing, grows to fireballSize as it fades
  ObjectRef smoke;     // dark, rises and grows to smokeSize as it fades
  float flashSeconds = 0.12f;
  float fireSeconds = 0.9f;
  float smokeSeconds = 3.5f;
  float fireballSize = 6;   // metres across at its largest
  float smokeSize = 10;
  float smokeAlpha = 0.7f;  // the smoke's see-through at its thickest
  float smokeRise = 5;      // metres it climbs in its life
  float age = 0;

  void Update() override;

  static void Register(Ops<Explosion>& ops) {
    ops.field("flash", &Explosion::flash)
        .field("fireball", &Explosion::fireball)
        .field("smoke", &Explosion::smoke)
        .field("flashSeconds", &Explosion::flashSeconds)
        .field("fireSeconds", &Explosion::fireSeconds)
        .field("smokeSeconds", &Explosion::smokeSeconds)
        .field("fireballSize", &Explosion::fireballSize)
        .field("smokeSize", &Explosion::smokeSize)
        .field("smokeAlpha", &Explosion::smokeAlpha)
        .field("smokeRise", &Explosion::smokeRise)
        .field("age", &Explosion::age);
  }
};

}  // namespace ws
