#include "platform/kit/EnemyController.h"

#include <cmath>

#include "platform/Random.h"
#include "platform/kit/FPSPlayer.h"

namespace ws {

void EnemyController::Start() {
  if (!player) player = world().FindWithTag("Player");
}

void EnemyController::Update() {
  GameObject* target = player.get();
  if (!target) return;
  Transform& self = transform();
  Vector3 to = target->transform().position() - self.position();
  float d = to.magnitude();
  if (!hasFoundPlayer && d <= hearingRange) hasFoundPlayer = true;
  if (!hasFoundPlayer || !attackPermission) return;
  if (!spotting_told_) {
    spotting_told_ = true;
    if (GameObject* waves = world().FindWithTag("wavesystem")) waves->SendMessage("EnemySpottedPlayer", {}, false);
  }

  // Soldiers stay upright: they turn and walk on the ground plane only.
  Vector3 flat{to.x, 0, to.z};
  if (flat.sqrMagnitude() > 1e-6f) self.set_rotation(Quaternion::LookRotation(flat));
  auto dt = static_cast<float>(world().deltaTime());
  if (d > attackRange) {
    float step = std::min(walkSpeed * dt, d - attackRange);
    self.set_position(self.position() + flat.normalized() * step);
  }
  if (d > shootingRange) {
    fire_clock_ = 0;
    return;
  }
  fire_clock_ += dt;
  if (fire_clock_ + 1e-9 >= fireInterval) {
    fire_clock_ = 0;
    Shoot(*target);
  }
}

void EnemyController::Shoot(GameObject& target) {
  ++shotsFired;
  if (world().random().Range(0.0f, 1.0f) >= accuracy) return;
  if (auto* p = target.GetComponent<FPSPlayer>()) p->ApplyDamage(damage);
}

}  // namespace ws
