#include "platform/kit/Weapon.h"

#include <algorithm>

#include "platform/kit/EnemyDamage.h"
#include "platform/physics/Camera.h"

namespace ws {

bool Weapon::Fire() {
  if (!owned || !isActiveAndEnabled()) return false;
  const double now = world().time();
  if (now + 1e-9 < next_shot_) return false;
  next_shot_ = now + 1.0 / std::max(fireRate, 0.01f);
  ++shotsFired;
  lastShotLanded = lastShotHitSoldier = false;
  if (HitScan())
    misses_in_row_ = 0;
  else
    CountMiss();
  return true;
}

void Weapon::CountMiss() {
  if (missesBeforeWarning <= 0 || ++misses_in_row_ < missesBeforeWarning) return;
  misses_in_row_ = 0;
  if (GameObject* voice = world().FindWithTag("interactive_sound")) voice->SendMessage("play_dont_waste_bulet", {}, false);
}

// The shot goes where the crosshair is: straight out of the middle of the main camera.
bool Weapon::HitScan() {
  Camera* cam = Camera::main(world());
  if (!cam) return false;
  Ray ray = cam->ScreenPointToRay({cam->pixelWidth() * 0.5f, cam->pixelHeight() * 0.5f, 0});
  lastShotFrom = ray.origin;
  lastShotTo = ray.GetPoint(range);
  RaycastHit hit;
  if (!world().physics().Raycast(ray, hit, range, layerMask)) return false;
  lastShotLanded = true;
  lastShotTo = hit.point;
  // Hit boxes sit on the parts of a soldier; its hit points are kept further up.
  for (GameObject* o = hit.gameObject(); o; o = o->parent())
    if (auto* body = o->GetComponent<EnemyDamage>()) {
      body->ApplyHit(damage, hit.point);
      lastShotHitSoldier = true;
      return true;
    }
  return false;
}

}  // namespace ws
