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

// Straight at the player, sliding along what is in the way. When that gains less than half a
// step (a wall square across the path), it tries both sides and keeps to the one that gets
// further for a while: long enough to clear the end of most cover.
void EnemyController::Walk(Vector3 toward, float step, float to_player) {
  if (step <= 0) return;
  Transform& self = transform();
  const Physics& physics = world().physics();
  const WalkerCapsule body{radius, height, stepHeight};
  const Vector3 from = self.position();
  auto walk = [&](Vector3 way) { return physics.MoveCapsule(from, way * step, body, collisionMask, &gameObject()); };
  if (detour_left_ > 0) {
    detour_left_ -= static_cast<float>(world().deltaTime());
    self.set_position(walk(detour_));
    return;
  }
  Vector3 to = walk(toward);
  // Up against the player there is nothing to walk round.
  if (Vector3::Distance(from, to) < step * 0.5f && to_player > radius * 3) {
    Vector3 left{-toward.z, 0, toward.x};
    Vector3 via_left = walk(left), via_right = walk(-left);
    bool go_left = Vector3::Distance(from, via_left) >= Vector3::Distance(from, via_right);
    detour_ = go_left ? left : -left;
    detour_left_ = detourSeconds;
    to = go_left ? via_left : via_right;
  }
  self.set_position(to);
}

void EnemyController::Shoot(GameObject& target) {
  ++shotsFired;
  if (world().random().Range(0.0f, 1.0f) >= accuracy) return;
  if (auto* p = target.GetComponent<FPSPlayer>()) p->ApplyDamage(damage);
}

}  // namespace ws
