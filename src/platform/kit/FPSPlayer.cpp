#include "platform/kit/FPSPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/SettingsStore.h"
#include "platform/kit/FPSWalker.h"
#include "platform/kit/WeaponSwitcher.h"

namespace ws {

void FPSPlayer::Awake() {
  if (!armourKey.empty()) {
    hitPoints = world().prefs().GetFloat(armourKey, defaultArmour);
    maximumHitPoints = hitPoints * 2;
  }
  full_ = hitPoints;
}

int FPSPlayer::DamageTaken() const {
  if (full_ <= 0) return 100;
  return static_cast<int>(std::lround(100.0 * (full_ - hitPoints) / full_));
}

void FPSPlayer::ReportHealth() {
  if (GameObject* display = healthDisplay.get()) display->SendMessage("health_changes", DamageTaken(), false);
}

void FPSPlayer::ApplyDamage(float damage) {
  if (dead || damage <= 0) return;
  const float before = hitPoints;
  hitPoints -= damage;
  if (hitPoints <= 0) hitPoints = 0;
  // The read-out shows the blow before the level hears of the death.
  ReportHealth();
  if (hitPoints == 0) {
    Die();
    return;
  }
  CallUnderFire(before);
}

// Each call is made on the blow that carries the health across its mark, so a player who heals
// above a mark and is shot down past it again hears it again.
void FPSPlayer::CallUnderFire(float before) {
  auto crossed = [&](float share) { return before > share * full_ && hitPoints <= share * full_; };
  if (crossed(criticalShare)) {
    if (GameObject* voice = world().FindWithTag("interactive_sound")) voice->SendMessage("play_under_heavyfire", {}, false);
  } else if (crossed(heavyFireShare)) {
    if (auto* cam = world().MainCamera()) cam->SendMessage("play_under_heavy_fire", {}, false);
  }
}

void FPSPlayer::HealPlayer(float amount) {
  if (dead || amount <= 0) return;
  hitPoints = std::min(maximumHitPoints, hitPoints + amount);
  ReportHealth();
}

void FPSPlayer::use_medic_kit() {
  if (dead) return;
  HealPlayer(medicKitShare * full_);
  if (auto* cam = world().MainCamera()) cam->SendMessage("play_medic_sound", {}, false);
}

void FPSPlayer::Die() {
  dead = true;
  // The body stops before the level hears about it, so nothing moves or fires after the end.
  if (auto* walker = GetComponent<FPSWalker>()) walker->set_enabled(false);
  if (auto* switcher = gameObject().GetComponentInChildren<WeaponSwitcher>(true)) switcher->Disarm();
  if (auto* cam = world().MainCamera()) cam->SendMessage("play_player_killed_sound", {}, false);
  if (auto* gm = gameManager.get()) gm->SendMessage("CallGameFail");
}

}  // namespace ws
