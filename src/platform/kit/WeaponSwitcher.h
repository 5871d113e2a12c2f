#pragma once
// Holds one of the player's guns at a time and remembers the held one in the saved settings.
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/kit/Weapon.h"

namespace ws {

class WeaponSwitcher : public Behaviour {
 public:
  std::vector<Ref<Weapon>> weapons;  // in the kit's weapon order
  int currentWeapon = 0;
  std::string weaponKey;             // saved index of the held gun
  int defaultWeapon = 0;             // written when the index has never been saved

  void Start() override;
  // The left mouse button held (off the UI) fires, at the gun's own rate, while time runs.
  void Update() override;
  void NextWeapon();
  void PreviousWeapon();
  void Select(int index);
  Weapon* CurrentWeapon() const;
  // The fire control: a shot from the held gun.
  void Fire();
  // The player is dead: no gun fires any more.
  void Disarm();

  static void Register(Ops<WeaponSwitcher>& ops) {
    ops.add("NextWeapon", &WeaponSwitcher::NextWeapon)
        .add("PreviousWeapon", &WeaponSwitcher::PreviousWeapon)
        .add("Select", &WeaponSwitcher::Select)
        .add("Fire", &WeaponSwitcher::Fire);
    ops.field("weapons", &WeaponSwitcher::weapons)
        .field("currentWeapon", &WeaponSwitcher::currentWeapon)
        .field("weaponKey", &WeaponSwitcher::weaponKey)
        .field("defaultWeapon", &WeaponSwitcher::defaultWeapon);
  }

 private:
  bool usable(int index) const;
  void step(int direction);
};

}  // namespace ws
