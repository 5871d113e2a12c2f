#pragma once
// The player's body: hit points, death, and the one call into the level when it dies.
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

  void Awake() override;
  void ApplyDamage(float damage);
  void HealPlayer(float amount);

  static void Register(Ops<FPSPlayer>& ops) {
    ops.add("ApplyDamage", &FPSPlayer::ApplyDamage).add("HealPlayer", &FPSPlayer::HealPlayer);
    ops.field("hitPoints", &FPSPlayer::hitPoints)
        .field("maximumHitPoints", &FPSPlayer::maximumHitPoints)
        .field("gameManager", &FPSPlayer::gameManager)
        .field("armourKey", &FPSPlayer::armourKey)
        .field("defaultArmour", &FPSPlayer::defaultArmour)
        .field("dead", &FPSPlayer::dead);
  }

 private:
  void Die();
};

}  // namespace ws
