/*
 * Drops nothing when the list is empty or its first template is unset, whether or not Space is
 * held.
 */
#include "hud/bulletspawn.h"

#include "platform/Random.h"
#include "platform/input/Input.h"

namespace ws {

void bulletspawn::Update() {
  if (bullets.empty() || !bullets.front() || !world().input().GetKey(KeyCode::Space)) return;
  float x = static_cast<float>(world().random().Range(-kSpreadX, kSpreadX));
  world().Instantiate(bullets.front(), {x, transform().position().y, 0});
}

}  // namespace ws
