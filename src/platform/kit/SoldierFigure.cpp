#include "platform/kit/SoldierFigure.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/EnemyController.h"
#include "platform/kit/EnemyDamage.h"
#include "platform/render/OnScreen.h"
#include "platform/render/ShapeAlpha.h"

namespace ws {

namespace {
void Pitch(const ObjectRef& joint, float degrees) {
  if (GameObject* j = joint.get()) j->transform().set_localEulerAngles({degrees, 0, 0});
}
}  // namespace

void SoldierFigure::Start() {
  // Nobody sees a headless run: it does no looks work per frame at all.
  if (!IsOnScreen(world())) {
    set_enabled(false);
    return;
  }
  last_position_ = transform().position();
  if (auto* mind = GetComponent<EnemyController>()) seen_shots_ = mind->shotsFired;
}

void SoldierFigure::LateUpdate() {
  const auto dt = static_cast<float>(world().deltaTime());
  if (dt <= 0) return;  // paused: the pose holds
  const Vector3 here = transform().position();
  const Vector3 moved{here.x - last_position_.x, 0, here.z - last_position_.z};
  last_position_ = here;

  const auto* body = GetComponent<EnemyDamage>();
  if (body && body->dead) {
    walking = false;
    if (GameObject* f = muzzleFlash.get()) SetShapeAlpha(*f, 0);
    Fall(dt, body->deathSeconds);
    return;
  }

  const auto* mind = GetComponent<EnemyController>();
  const float step = moved.magnitude();
  walking = step / dt >= walkingSpeed;
  if (walking)
    phase_ = std::fmod(phase_ + 2 * kPi * step / std::max(strideLength, 0.01f), 2 * kPi);
  else
    phase_ = 0;  // a standing soldier stands straight
  const float swing = std::sin(phase_);
  Pitch(legL, strideDegrees * swing);
  Pitch(legR, -strideDegrees * swing);
  // Negative pitch turns a hanging arm forward.
  const bool aiming = mind && mind->hasFoundPlayer && mind->attackPermission;
  if (aiming) {
    Pitch(armL, -aimDegrees);
    Pitch(armR, -aimDegrees);
  } else {
    // Each arm against its own leg, as people walk.
    Pitch(armL, -armSwingDegrees * swing);
    Pitch(armR, armSwingDegrees * swing);
  }

  const long now = world().frameCount();
  if (mind && mind->shotsFired != seen_shots_) {
    seen_shots_ = mind->shotsFired;
    shot_frame_ = now;
  }
  if (GameObject* f = muzzleFlash.get()) SetShapeAlpha(*f, now - shot_frame_ < flashFrames ? 1.0f : 0.0f);
}

// Over the time the death takes to count, faster as it goes, as a body topples.
void SoldierFigure::Fall(float dt, float seconds) {
  if (fallen >= 1) return;
  const float t = std::sqrt(fallen) + dt / std::max(seconds, 0.05f);
  fallen = std::min(1.0f, t * t);
  if (GameObject* f = figure.get()) f->transform().set_localEulerAngles({-90 * fallen, 0, 0});
}

}  // namespace ws
