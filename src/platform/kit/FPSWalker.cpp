#include "platform/kit/FPSWalker.h"

#include <algorithm>

#include "platform/SettingsStore.h"
#include "platform/input/Input.h"
#include "platform/physics/Camera.h"

namespace ws {

void FPSWalker::Start() {
  // The menu's speed slider owns the setting and writes its default; the walker only reads.
  if (!speedKey.empty()) walkSpeed = world().prefs().GetFloat(speedKey, defaultSetting) * speedScale;
}

void FPSWalker::Update() {
  const Input& in = world().input();
  if (world().deltaTime() > 0) Look(in.GetAxis("Mouse X"), in.GetAxis("Mouse Y"));
  Vector2 m{Clamp(move.x + in.GetAxis("Horizontal"), -1, 1), Clamp(move.y + in.GetAxis("Vertical"), -1, 1)};
  if (heldFinger >= 0 || (m.x == 0 && m.y == 0)) {
    to_next_step_ = 0;  // standing: the next walk starts on a footstep
    return;
  }
  Transform& t = transform();
  Vector3 f = t.forward();
  Vector3 forward = Vector3{f.x, 0, f.z}.normalized();
  Vector3 right{forward.z, 0, -forward.x};
  auto step = walkSpeed * static_cast<float>(world().deltaTime());
  const Vector3 from = t.position();
  const Vector3 to = world().physics().MoveCapsule(from, (forward * m.y + right * m.x) * step,
                                                   {radius, height, stepHeight}, collisionMask, &gameObject());
  t.set_position(to);
  Stride(Vector3::Distance(from, to));
}

void FPSWalker::Stride(float walked) {
  if (walked <= 0) return;  // a paused game holds the stick but walks nowhere
  to_next_step_ -= walked;
  if (to_next_step_ > 0) return;
  to_next_step_ += std::max(strideLength, 0.1f);
  if (to_next_step_ <= 0) to_next_step_ = strideLength;  // a leap of many strides sounds once
  if (GameObject* feet = footsteps.get()) feet->SendMessage("PLaySound", {}, false);
}

// The body turns about the vertical; the main camera, when it is carried by the body, tilts.
void FPSWalker::Look(float mx, float my) {
  if (mx == 0 && my == 0) return;
  Transform& t = transform();
  if (mx != 0) t.set_rotation(Quaternion::AngleAxis(mx * lookSensitivity, Vector3::up()) * t.rotation());
  Camera* cam = Camera::main(world());
  if (my == 0 || !cam) return;
  bool carried = false;
  for (Transform* p = cam->transform().parent(); p && !carried; p = p->parent()) carried = p == &t;
  if (!carried) return;
  Transform& ct = cam->transform();
  Vector3 e = ct.localEulerAngles();
  float pitch = e.x > 180 ? e.x - 360 : e.x;
  pitch = Clamp(pitch - my * lookSensitivity, -maxPitch, maxPitch);
  ct.set_localEulerAngles({pitch, e.y, e.z});
}

}  // namespace ws
