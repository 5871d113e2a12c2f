#include "platform/kit/FPSWalker.h"

#include "platform/SettingsStore.h"

namespace ws {

void FPSWalker::Start() {
  // The menu's speed slider owns the setting and writes its default; the walker only reads.
  if (!speedKey.empty()) walkSpeed = world().prefs().GetFloat(speedKey, defaultSetting) * speedScale;
}

void FPSWalker::Update() {
  if (heldFinger >= 0 || (move.x == 0 && move.y == 0)) return;
  Vector2 m{Clamp(move.x, -1, 1), Clamp(move.y, -1, 1)};
  Transform& t = transform();
  Vector3 f = t.forward();
  Vector3 forward = Vector3{f.x, 0, f.z}.normalized();
  Vector3 right{forward.z, 0, -forward.x};
  auto step = walkSpeed * static_cast<float>(world().deltaTime());
  t.set_position(t.position() + (forward * m.y + right * m.x) * step);
}

}  // namespace ws
