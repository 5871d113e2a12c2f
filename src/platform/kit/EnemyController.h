#pragma once
// An enemy soldier's mind: it stands until it hears the player, then walks up to fighting
// distance and shoots, but only while the level allows it to attack. The first time it comes
// for the player it tells the object tagged "wavesystem" "EnemySpottedPlayer" (the alarm).
#include "platform/World.h"
#include "platform/physics/Physics.h"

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
  // The body it walks in: it stops at colliders on these layers and slides along them; when
  // something stands square in its way it steps sideways until the way is clear.
  float radius = 0.4f;
  float height = 1.8f;
  float stepHeight = 0.3f;
  int collisionMask = kAllLayers;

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
        .field("radius", &EnemyController::radius)
        .field("height", &EnemyController::height)
        .field("stepHeight", &EnemyController::stepHeight)
        .field("collisionMask", &EnemyController::collisionMask)
        .field("shotsFired", &EnemyController::shotsFired);
  }

 private:
  void Shoot(GameObject& target);
  void Walk(Vector3 toward, float step, float to_player);
  int detour_side_ = 0;  // stepping round cover: 1 to its left, -1 to its right, 0 not
  double fire_clock_ = 0;
  bool spotting_told_ = false;
};

}  // namespace ws
