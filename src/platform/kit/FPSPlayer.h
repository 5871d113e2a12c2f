#pragma once
// The player's body: hit points, death, and the one call into the level when it dies. The
// sounds of a body under fire are named messages: "play_under_heavy_fire" to the main camera
// when the health first falls to half, "play_under_heavyfire" to the object tagged
// "interactive_sound" when it falls to a quarter (each again after a heal above its mark),
// "play_medic_sound" to the main camera when a medic kit heals.
#include <string>

#include "platform/World.h"

namespace ws {

class FPSPlayer : public Behaviour {
 public:
  float hitPoints = 100;
  float maximumHitPoints = 200;
  ObjectRef gameManager;   // the level outcome's object; told "CallGameFail" on death
  std::string armourKey;   // saved armour, read as hit points when the player wakes
  float defaultArmour = 100;
  bool dead = false;
  // The health read-out: told "health_changes" with the damage taken so far, in hundredths of
  // the health the player woke with (0 full, 100 dead), whenever the hit points change.
  ObjectRef healthDisplay;
  float medicKitShare = 0.5f;  // of the waking health, restored by "use_medic_kit"
  float heavyFireShare = 0.5f;  // of the waking health: at or below it the camera calls heavy fire
  float criticalShare = 0.25f;  // and at or below this the announcer does

  void Awake() override;
  void ApplyDamage(float damage);
  void HealPlayer(float amount);
  void use_medic_kit();
  // The damage taken in hundredths of the waking health; negative once healed above it.
  int DamageTaken() const;

  static void Register(Ops<FPSPlayer>& ops) {
    ops.add("ApplyDamage", &FPSPlayer::ApplyDamage)
        .add("HealPlayer", &FPSPlayer::HealPlayer)
        .add("use_medic_kit", &FPSPlayer::use_medic_kit);
    ops.field("hitPoints", &FPSPlayer::hitPoints)
        .field("maximumHitPoints", &FPSPlayer::maximumHitPoints)
        .field("gameManager", &FPSPlayer::gameManager)
        .field("armourKey", &FPSPlayer::armourKey)
        .field("defaultArmour", &FPSPlayer::defaultArmour)
        .field("dead", &FPSPlayer::dead)
        .field("healthDisplay", &FPSPlayer::healthDisplay)
        .field("medicKitShare", &FPSPlayer::medicKitShare)
        .field("heavyFireShare", &FPSPlayer::heavyFireShare)
        .field("criticalShare", &FPSPlayer::criticalShare);
  }

 private:
  void Die();
  void ReportHealth();
  void CallUnderFire(float before);
  float full_ = 100;  // the hit points the player woke with
};

}  // namespace ws
