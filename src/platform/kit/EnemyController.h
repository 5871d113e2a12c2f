#pragma once
// An enemy soldier's mind: it stands until it hears the player, then walks up to fighting
// distance and shoots, but only while the level allows it to attack. The first time it comes
// for the player it tells the object tagged "wavesystem" "EnemySpottedPlayer" (the alarm).
#include "platform/World.h"

namespace ws {

class EnemyController : public Behaviour {
 public:
  bool attackPermission = false;
  bool hasFoundPlayer = false;
  float hearingRange = 40;   // finds the player within this distance
  float shootingRange = 30;  // shoots within this distance
  float attackRange = 10;    // walks no closer than this
  float walkSpeed = 3;       // scene units per second
  float damage = 4;          // per shot that hits
  float fireInterval = 1.0f; // seconds between shots
  float accuracy = 0.5f;     // chance that a shot hits, 0 to 1
  ObjectRef player;          // the object tagged "Player", found when the enemy starts

  long shotsFired = 0;

  void Start() override;
  void Update() override;

  static void Register(Ops<EnemyController>& ops) {
    ops.field("attackPermission", &EnemyController::attackPermission)
        .field("hasFoundPlayer", &EnemyController::hasFoundPlayer)
        .field("hearingRange", &EnemyController::hearingRange)
        .field("shootingRange", &EnemyController::shootingRange)
        .field("attackRange", &EnemyController::attackRange)
        .field("walkSpeed", &EnemyController::walkSpeed)
        .field("damage", &EnemyController::damage)
        .field("fireInterval", &EnemyController::fireInterval)
        .field("accuracy", &EnemyController::accuracy)
        .field("player", &EnemyController::player)
        .field("shotsFired", &EnemyController::shotsFired);
  }

 private:
  void Shoot(GameObject& target);
  double fire_clock_ = 0;
  bool spotting_told_ = false;
};

}  // namespace ws
