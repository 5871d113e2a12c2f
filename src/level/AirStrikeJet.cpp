#include "level/AirStrikeJet.h"

#include <algorithm>

#include "platform/kit/EnemyDamage.h"

namespace ws {

void AirStrikeJet::Update() {
  const float dt = static_cast<float>(world().deltaTime());
  const float step = std::min(speed * dt, struck ? speed * dt : strikeDistance - travelled);
  transform().Translate(Vector3::forward() * step);
  travelled += step;
  if (!struck) {
    if (travelled >= strikeDistance) Strike();
    return;
  }
  age_ += dt;
  if (age_ >= lifeSeconds) world().Destroy(&gameObject());
}

void AirStrikeJet::Strike() {
  if (struck) return;
  struck = true;
  const Vector3 at = transform().position();
  int hit = 0;
  for (GameObject* soldier : world().FindGameObjectsWithTag("Flesh")) {
    auto* body = soldier->GetComponent<EnemyDamage>();
    if (!body || body->dead) continue;
    if (Vector3::Distance(soldier->transform().position(), at) > strikeRadius) continue;
    body->ApplyDamage(strikeDamage);
    ++hit;
  }
  world().Trace("air_strike", {{"position", at}, {"hit", hit}});
}

}  // namespace ws
