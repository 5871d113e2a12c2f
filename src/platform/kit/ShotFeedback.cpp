#include "platform/kit/ShotFeedback.h"

#include <algorithm>

#include "platform/kit/GunLook.h"
#include "platform/kit/WeaponSwitcher.h"
#include "platform/render/OnScreen.h"
#include "platform/render/ShapeAlpha.h"

namespace ws {

namespace {

// 1 on the frame of the shot, down to 0 after `frames` frames.
float Left(long age, int frames) {
  if (frames <= 0 || age < 0 || age >= frames) return 0;
  return 1 - static_cast<float>(age) / static_cast<float>(frames);
}

// Where a gun's shot leaves it: the far end of its model, or the gun itself without one.
Vector3 Muzzle(const Weapon& gun) {
  if (GameObject* model = gun.gameObject().FindChild("Model"))
    if (auto* shape = model->GetComponent<ShapeRenderer>()) {
      const Transform& t = model->transform();
      return t.position() + t.forward() * (shape->size.z * t.lossyScale().z / 2);
    }
  return gun.transform().position();
}

}  // namespace

void ShotFeedback::Start() {
  // Nobody sees a headless run: it does no looks work per frame at all.
  if (!IsOnScreen(world())) {
    set_enabled(false);
    return;
  }
  switcher_ = GetComponent<WeaponSwitcher>();
  seen_shots_ = ShotsSoFar();
  if (GameObject* holder = guns.get()) {
    guns_rest_ = holder->transform().localPosition();
    guns_rest_turn_ = holder->transform().localRotation();
  }
}

long ShotFeedback::ShotsSoFar() const {
  long n = 0;
  if (WeaponSwitcher* s = switcher_.get())
    for (const Ref<Weapon>& w : s->weapons)
      if (const Weapon* gun = w.get()) n += gun->shotsFired;
  return n;
}

// Only the held gun fires, so a new shot anywhere is a shot of the held one.
void ShotFeedback::LateUpdate() {
  const long shots = ShotsSoFar();
  if (shots != seen_shots_) {
    seen_shots_ = shots;
    if (WeaponSwitcher* s = switcher_.get())
      if (const Weapon* gun = s->CurrentWeapon()) Shot(*gun);
  }
  Show(world().frameCount());
}

void ShotFeedback::Shot(const Weapon& gun) {
  shot_frame_ = world().frameCount();
  if (gun.lastShotHitSoldier) hit_frame_ = shot_frame_;
  const Vector3 muzzle = Muzzle(gun);
  const GunLook* look = gun.GetComponent<GunLook>();
  kick_ = look ? look->recoilKick : recoilKick;
  pitch_ = look ? look->recoilPitch : recoilPitch;
  if (GameObject* f = flash.get()) {
    f->transform().set_position(muzzle);
    f->transform().set_rotation(gun.transform().rotation());
    const float size = look ? look->flashSize : 1;
    f->transform().set_localScale({size, size, size});
  }
  if (GameObject* t = tracer.get()) {
    // It starts a little way out: right at the muzzle it would be a wide band across the view.
    const Vector3 path = gun.lastShotTo - muzzle;
    const float total = path.magnitude();
    const float skip = std::min(tracerGap, total * 0.5f);
    const Vector3 way = total > 1e-4f ? path * (1 / total) : transform().forward();
    const float length = total - skip;
    t->transform().set_position(muzzle + way * (skip + length * 0.5f));
    t->transform().set_rotation(Quaternion::LookRotation(way));
    if (auto* shape = t->GetComponent<ShapeRenderer>()) shape->size = {tracerWidth, tracerWidth, length};
  }
  if (GameObject* s = sparks.get()) {
    s->transform().set_position(gun.lastShotTo);
    // The sparks fly back towards the shooter, off whatever the shot met.
    const Vector3 back = gun.lastShotFrom - gun.lastShotTo;
    if (back.sqrMagnitude() > 1e-8f) s->transform().set_rotation(Quaternion::LookRotation(back));
  }
  landed_ = gun.lastShotLanded;
}

void ShotFeedback::Show(long now) {
  const long age = now - shot_frame_;
  if (GameObject* f = flash.get()) SetShapeAlpha(*f, Left(age, flashFrames) > 0 ? 1.0f : 0.0f);
  if (GameObject* holder = guns.get()) {
    const float k = Left(age, recoilFrames);
    holder->transform().set_localPosition(guns_rest_ + Vector3{0, 0, -kick_ * k});
    holder->transform().set_localRotation(guns_rest_turn_ * Quaternion::Euler(-pitch_ * k, 0, 0));
  }
  if (GameObject* t = tracer.get()) {
    SetShapeAlpha(*t, tracerAlpha * Left(age, tracerFrames));
  }
  if (GameObject* s = sparks.get()) {
    const float k = landed_ ? Left(age, sparkFrames) : 0;
    // They spread out and fade as they go.
    const float spread = 1 + 3 * (1 - k);
    if (k > 0) s->transform().set_localScale({spread, spread, spread});
    SetShapeAlpha(*s, k);
  }
  if (Image* marker = hitMarker.get()) marker->color.a = Left(now - hit_frame_, markerFrames) > 0 ? 1.0f : 0.0f;
}

}  // namespace ws
