#include "platform/kit/Explosion.h"

#include <algorithm>

#include "platform/render/ShapeAlpha.h"

namespace ws {

namespace {
// 0 at the start of a span of `seconds`, 1 at its end and after.
float Through(float age, float seconds) { return seconds > 0 ? std::clamp(age / seconds, 0.0f, 1.0f) : 1.0f; }
}  // namespace

void Explosion::Update() {
  age += static_cast<float>(world().deltaTime());
  if (GameObject* f = flash.get()) SetShapeAlpha(*f, age < flashSeconds ? 1.0f : 0.0f);
  if (GameObject* f = fireball.get()) {
    const float k = Through(age, fireSeconds);
    // Quick to swell, slower to burn out.
    const float size = fireballSize * (0.35f + 0.65f * std::min(1.0f, k * 2.5f));
    f->transform().set_localScale({size, size * 0.8f, size});
    SetShapeAlpha(*f, k < 1 ? 1 - k * k : 0.0f);
  }
  if (GameObject* s = smoke.get()) {
    const float k = Through(age, smokeSeconds);
    const float size = smokeSize * (0.3f + 0.7f * k);
    s->transform().set_localScale({size, size * 0.7f, size});
    s->transform().set_localPosition({0, size * 0.3f + smokeRise * k, 0});
    // It thickens while the fire burns, then thins away.
    const float fire = Through(age, fireSeconds * 0.5f);
    SetShapeAlpha(*s, k < 1 ? smokeAlpha * fire * (1 - k) : 0.0f);
  }
  if (age >= std::max({flashSeconds, fireSeconds, smokeSeconds})) world().Destroy(&gameObject());
}

}  // namespace ws
