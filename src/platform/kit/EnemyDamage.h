#pragma once
// An enemy soldier's hit points and death. The level hears of a death through named
// operations only: "PlaySound" on the enemy's own object when its hit points reach zero,
// "EnemyHeadShot" on the object tagged "wavesystem" at once when a shot to the head killed
// him, and "EnemyDiedNew" there once the body has fallen.
#include "platform/World.h"

namespace ws {

class EnemyDamage : public Behaviour {
 public:
  float hitPoints = 100;
  float deathSeconds = 0.5f;   // from zero hit points until the death counts
  float corpseSeconds = 5;     // the body stays this long after the death counts
  bool dead = false;
  float headHeight = 1.45f;         // metres above the soldier's feet where his head begins
  float headShotMultiplier = 2.0f;  // a shot to the head does this much more damage
  bool killedByHeadShot = false;
  ObjectRef waveSystem;        // the object tagged "wavesystem", found when enabled

  void OnEnable() override;
  void ApplyDamage(float damage);
  // A bullet's hit at `point` (world space): a head shot above headHeight.
  void ApplyHit(float damage, Vector3 point);
  void DeathComplete();
  void RemoveBody();

  static void Register(Ops<EnemyDamage>& ops) {
    ops.add("ApplyDamage", &EnemyDamage::ApplyDamage)
        .add("DeathComplete", &EnemyDamage::DeathComplete)
        .add("RemoveBody", &EnemyDamage::RemoveBody);
    ops.field("hitPoints", &EnemyDamage::hitPoints)
        .field("deathSeconds", &EnemyDamage::deathSeconds)
        .field("corpseSeconds", &EnemyDamage::corpseSeconds)
        .field("dead", &EnemyDamage::dead)
        .field("headHeight", &EnemyDamage::headHeight)
        .field("headShotMultiplier", &EnemyDamage::headShotMultiplier)
        .field("killedByHeadShot", &EnemyDamage::killedByHeadShot)
        .field("waveSystem", &EnemyDamage::waveSystem);
  }

 private:
  bool death_reported_ = false;
};

}  // namespace ws
