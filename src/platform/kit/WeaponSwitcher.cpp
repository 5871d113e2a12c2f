/*
 * Keeps one owned gun's object active and passes the trigger on to it. Start, Select and step all
 * test a gun with usable before switching, and CurrentWeapon tests again at each shot, because the
 * index may point at a gun that is gone or not owned.
 */
#include "platform/kit/WeaponSwitcher.h"

#include "platform/input/Input.h"

#include "platform/SettingsStore.h"

namespace ws {

void WeaponSwitcher::Start() {
  int saved = 0;
  if (!weaponKey.empty()) {
    auto& prefs = world().prefs();
    if (!prefs.HasKey(weaponKey)) prefs.SetInt(weaponKey, defaultWeapon);
    saved = prefs.GetInt(weaponKey, defaultWeapon);
  }
  // A saved gun that this level does not give (a removed gift, an edited save) falls back to
  // the first owned one; the saved choice stays for the level that has it.
  if (usable(saved)) {
    Select(saved);
    return;
  }
  for (int i = 0; i < static_cast<int>(weapons.size()); ++i)
    if (usable(i)) {
      Select(i);
      return;
    }
}

bool WeaponSwitcher::usable(int index) const {
  if (index < 0 || index >= static_cast<int>(weapons.size())) return false;
  Weapon* w = weapons[index].get();
  return w && w->owned;
}

void WeaponSwitcher::Select(int index) {
  if (!usable(index)) return;
  currentWeapon = index;
  for (int i = 0; i < static_cast<int>(weapons.size()); ++i)
    if (Weapon* w = weapons[i].get()) w->gameObject().SetActive(i == index);
}

void WeaponSwitcher::step(int direction) {
  int n = static_cast<int>(weapons.size());
  for (int k = 1; k < n; ++k) {
    // C++ % keeps the sign of its left side, hence the added n: with 3 guns, stepping back from 0
    // gives (-1 % 3 + 3) % 3 = 2.
    int i = ((currentWeapon + direction * k) % n + n) % n;
    if (usable(i)) {
      Select(i);
      // Select does not save, so Start's fallback leaves the stored choice alone.
      if (!weaponKey.empty()) world().prefs().SetInt(weaponKey, i);
      return;
    }
  }
}

void WeaponSwitcher::NextWeapon() { step(+1); }
void WeaponSwitcher::PreviousWeapon() { step(-1); }

Weapon* WeaponSwitcher::CurrentWeapon() const {
  if (currentWeapon < 0 || currentWeapon >= static_cast<int>(weapons.size())) return nullptr;
  Weapon* w = weapons[currentWeapon].get();
  return w && w->owned ? w : nullptr;
}

void WeaponSwitcher::Update() {
  if (world().timeScale() > 0 && world().input().GetMouseButton(0)) Fire();
}

void WeaponSwitcher::Fire() {
  if (Weapon* w = CurrentWeapon()) w->Fire();
}

void WeaponSwitcher::Disarm() {
  // Weapon::Fire refuses while its component is disabled, and Select only activates objects, so
  // switching guns afterwards does not re-arm them.
  for (auto& r : weapons)
    if (Weapon* w = r.get()) w->set_enabled(false);
}

}  // namespace ws
