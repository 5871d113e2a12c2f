/*
 * Moves the jet forward each frame until the distance flown reaches strikeDistance, then runs
 * Strike once and counts down to its own removal. Strike damages the living soldiers in range,
 * gathers the blast positions as it goes, and picks the announcer's lines from the numbers hit and
 * killed.
 */
#include "level/AirStrikeJet.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/kit/EnemyDamage.h"
#include "platform/render/OnScreen.h"

namespace ws {

namespace {
constexpr int kBigBlastSoldiers = 3;
constexpr int kRingBlasts = 5;

void Say(World& world, const char* line) {
  if (GameObject* voice = world.FindWithTag("interactive_sound")) voice->SendMessage(line, {}, false);
}
}  // namespace

void AirStrikeJet::Start() { Say(world(), "play_request_air_support"); }

void AirStrikeJet::Update() {
  const float dt = static_cast<float>(world().deltaTime());
  // Before the strike the step is cut to the distance left, so a long frame cannot carry the jet
  // past its target: at 9 of 10 units, a step of 1.5 becomes 1.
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
  // Strike can also be called by name, so the flag keeps a second call from doing damage again.
  if (struck) return;
  struck = true;
  const Vector3 at = transform().position();
  int hit = 0;
  int killed = 0;
  std::vector<Vector3> blasts;
  for (GameObject* soldier : world().FindGameObjectsWithTag("Flesh")) {
    auto* body = soldier->GetComponent<EnemyDamage>();
    if (!body || body->dead) continue;
    if (Vector3::Distance(soldier->transform().position(), at) > strikeRadius) continue;
    body->ApplyDamage(strikeDamage);
    blasts.push_back(soldier->transform().position());
    ++hit;
    // Bodies already dead were skipped above, so this counts only soldiers killed by this strike.
    if (body->dead) ++killed;
  }
  world().Trace("air_strike", {{"position", at}, {"hit", hit}});
  if (blast && IsOnScreen(world())) {
    // Bombs fall round the strike's ring as well as on those caught, so the strike shows
    // whichever way the player looks.
    for (int i = 0; i < kRingBlasts; ++i) {
      // Five blasts stand 72 degrees apart, and they burst even when nobody was hit.
      const float a = 2 * kPi * static_cast<float>(i) / kRingBlasts;
      blasts.push_back(at + Vector3{std::sin(a), 0, std::cos(a)} * strikeRadius);
    }
    for (Vector3 p : blasts) world().Instantiate(blast, {p.x, 0, p.z});
  }
  Say(world(), hit >= kBigBlastSoldiers ? "heli_destroy_sound_func" : "barrel_shot_sound");
  if (killed > 0) Say(world(), "play_enemy_die_sound");  // a cry that carries over the blast
}

}  // namespace ws
