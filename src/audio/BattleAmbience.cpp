#include "audio/BattleAmbience.h"

#include "audio/interactive_sound_player.h"

namespace ws {

namespace {
// True once `every` seconds have gathered on `clock` (which then starts again).
bool Due(double& clock, double dt, float every) {
  if (every <= 0) return false;
  clock += dt;
  if (clock < every) return false;
  clock -= every;
  return true;
}
}  // namespace

void BattleAmbience::Update() {
  interactive_sound_player* voice = announcer.get();
  const double dt = world().deltaTime();
  if (!voice || dt <= 0) return;
  if (Due(fire_clock_, dt, fire_every)) voice->play_fire_sound();
  if (Due(military_clock_, dt, military_every)) voice->play_random_military_sound();
}

}  // namespace ws
