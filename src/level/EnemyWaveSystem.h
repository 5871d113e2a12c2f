#pragma once
// The enemy wave spawner of a level: places each wave at random spawn points inside the
// level's distance band around the player, holds or releases it, counts its soldiers down and
// moves the level on when a wave is wiped out.
#include <vector>

#include "platform/World.h"

namespace ws {

class game_starter;
class GameManager;

struct Waves {
  int NumOfEnemiesInWave = 0;
};

struct LEVELS {
  std::vector<Waves> NumOfWaves;
};

class EnemyWaveSystem : public Behaviour {
 public:
  Template EnemyToSpawn;
  int TotalEnemiesSpawned = 0;
  Ref<game_starter> StarterScript;
  Ref<GameManager> GameManagerScript;
  std::vector<int> EnemiesInThisLevel;           // by level number
  std::vector<ObjectRef> SlectedPoints;
  std::vector<float> MinDistEnemiesFromPlayer;   // by level number
  std::vector<float> MaxDistEnemiesFromPlayer;   // by level number; 0: no outer limit
  std::vector<ObjectRef> FilteredPoints;
  std::vector<ObjectRef> EnemySpawned;
  ObjectRef FirstLevelPos;
  std::vector<LEVELS> MyLevels;                  // by level number
  int WaveSpawned = 0;
  ObjectRef Player;

  void CheckDistanceAndSpawnEnemyNew(ObjectRef PrPlayerSpawnedPoint);
  void SpawnEnemyForFirstLevel();
  void SpawnEnemyAt(const std::vector<ObjectRef>& PrList);
  void MakeEneiesAllowAttack();
  void StopAllEnemies();
  void StartAllEnemies();
  void MakeAllEnemies(bool status);
  ObjectRef GiveEnemy() const;
  void EnemyDiedNew();
  // The kit's word that the last kill was a shot to the head.
  void EnemyHeadShot();

  // The older one-wave flow; nothing in a level calls it.
  void CheckDistanceAndSpawnEnemy(ObjectRef PrPlayerSpawnedPoint);
  void EnemyDied();

  static void Register(Ops<EnemyWaveSystem>& ops);

 private:
  bool PickCandidates(GameObject& centre, int level);
  std::vector<ObjectRef> ChoosePoints(int wanted);
  void SetPermission(bool on);
  void TraceWave(int index, Vector3 centre);
};

}  // namespace ws
