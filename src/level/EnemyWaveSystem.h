#pragma once
// The enemy wave spawner of a level: places each wave at random spawn points inside the
// level's distance band around the player, holds or releases it, counts its soldiers down and
// moves the level on when a wave is wiped out. The announcer (the object tagged
// "interactive_sound") follows the fight through it: the call of each later wave, the men
// left, the alarm when a wave finds the player, head shots and the advice to aim for them.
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
  // The kit's word that a soldier of the current wave has come for the player.
  void EnemySpottedPlayer();
  // The announcer's call of the wave just released, a beat after the all-clear of the last.
  void AnnounceWave();
  // The advice to shoot for the head, a beat after the count of the kill that earned it.
  void AdviseHeadShots();

  // The older one-wave flow; nothing in a level calls it.
  void CheckDistanceAndSpawnEnemy(ObjectRef PrPlayerSpawnedPoint);
  void EnemyDied();

  static void Register(Ops<EnemyWaveSystem>& ops);

 private:
  bool PickCandidates(GameObject& centre, int level);
  std::vector<ObjectRef> ChoosePoints(int wanted);
  void SetPermission(bool on);
  void TraceWave(int index, Vector3 centre);
  void Say(const char* line, const Arg& arg = {});
  int WavesOfLevel() const;

  int head_shots_to_count_ = 0;  // head-shot kills whose deaths have not completed yet
  int body_kills_in_row_ = 0;
  bool wave_has_spotted_ = false;
};

}  // namespace ws
