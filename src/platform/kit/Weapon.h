#pragma once
// A gun the player can hold. Fire is a hit-scan shot from the centre of the main camera. A run
// of shots that hit no soldier tells the object tagged "interactive_sound"
// "play_dont_waste_bulet" (the announcer's warning), and the count starts again.
#include "platform/World.h"

namespace ws {

class Weapon : public Behaviour {
 public:
  bool owned = false;       // the player has this gun in this level
  float damage = 25;        // per hit
  float fireRate = 4;       // shots per second
  float range = 200;        // scene units
  int layerMask = ~0;       // layers the shot can hit
  int missesBeforeWarning = 6;  // shots in a row that hit no soldier

  long shotsFired = 0;
  // The last shot, for what the player sees of it: from the camera to where it stopped (or
  // as far as the gun reaches), whether it met anything, and whether that was a soldier.
  Vector3 lastShotFrom, lastShotTo;
  bool lastShotLanded = false;
  bool lastShotHitSoldier = false;

  // One shot, if the gun is owned, held and ready. Returns whether it fired.
  bool Fire();

  static void Register(Ops<Weapon>& ops) {
    ops.add("Fire", &Weapon::FireByName);
    ops.field("owned", &Weapon::owned)
        .field("damage", &Weapon::damage)
        .field("fireRate", &Weapon::fireRate)
        .field("range", &Weapon::range)
        .field("layerMask", &Weapon::layerMask)
        .field("missesBeforeWarning", &Weapon::missesBeforeWarning)
        .field("shotsFired", &Weapon::shotsFired)
        .field("lastShotHitSoldier", &Weapon::lastShotHitSoldier);
  }

 private:
  void FireByName() { Fire(); }  // named operations return nothing
  bool HitScan();  // whether a soldier was hit
  void CountMiss();
  double next_shot_ = 0;
  int misses_in_row_ = 0;
};

}  // namespace ws
