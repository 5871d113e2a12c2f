#pragma once
// How a gun in the player's hands answers its own shot: how far it kicks back and up, and how
// big its muzzle flash is. On the gun beside its Weapon; ShotFeedback reads it at each shot
// (a gun without one kicks as ShotFeedback's own figures say). Looks only.
#include "platform/World.h"

namespace ws {

class GunLook : public Behaviour {
 public:
  float recoilKick = 0.06f;  // metres back
  float recoilPitch = 5;     // degrees up
  float flashSize = 1;       // times the flash's own size

  static void Register(Ops<GunLook>& ops) {
    ops.field("recoilKick", &GunLook::recoilKick)
        .field("recoilPitch", &GunLook::recoilPitch)
        .field("flashSize", &GunLook::flashSize);
  }
};

}  // namespace ws
