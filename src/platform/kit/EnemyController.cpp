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
    Walk(flat.normalized(), std::min(walkSpeed * dt, d - attackRange), d);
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

// Straight at the player, sliding along what is in the way. When that gains less than most of
// a step (cover across the path), it steps sideways instead, and keeps to the side it chose
// until the way to the player is clear again, turning back only where that side is blocked
// too: choosing afresh every frame would walk it to and fro behind a wide box.
void EnemyController::Walk(Vector3 toward, float step, float to_player) {
  if (step <= 0) return;
  Transform& self = transform();
  const Physics& physics = world().physics();
  const WalkerCapsule body{radius, height, stepHeight};
  const Vector3 from = self.position();
  auto walk = [&](Vector3 way) { return physics.MoveCapsule(from, way * step, body, collisionMask, &gameObject()); };
  auto gained = [&](Vector3 to) { return Vector3::Distance(from, to); };
  Vector3 to = walk(toward);
  // Up against the player there is nothing to walk round.
  if (gained(to) >= step * 0.7f || to_player <= radius * 3) {
    detour_side_ = 0;
    self.set_position(to);
    return;
  }
  const Vector3 left{-toward.z, 0, toward.x};
  if (detour_side_ == 0) detour_side_ = gained(walk(left)) >= gained(walk(-left)) ? 1 : -1;
  Vector3 via = walk(left * static_cast<float>(detour_side_));
  if (gained(via) < step * 0.5f) {
    detour_side_ = -detour_side_;
    via = walk(left * static_cast<float>(detour_side_));
  }
  // Where both sides are shut, the slide toward the player is the best there is.
  self.set_position(gained(via) > gained(to) ? via : to);
}

void EnemyController::Shoot(GameObject& target) {
  ++shotsFired;
  if (world().random().Range(0.0f, 1.0f) >= accuracy) return;
  if (auto* p = target.GetComponent<FPSPlayer>()) p->ApplyDamage(damage);
}

}  // namespace ws
