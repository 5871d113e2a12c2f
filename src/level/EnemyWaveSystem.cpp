#include "level/EnemyWaveSystem.h"

#include <fmt/format.h>

#include "level/GameManager.h"
#include "startup/DebugLog.h"
#include "level/game_starter.h"
#include "platform/Random.h"
#include "platform/kit/EnemyController.h"

namespace ws {

namespace {
constexpr float kTutorialEnemyRange = 7;

template <class V>
bool has_entry(const V& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size());
}

}  // namespace

void EnemyWaveSystem::Register(Ops<EnemyWaveSystem>& ops) {
  ops.add("CheckDistanceAndSpawnEnemyNew", &EnemyWaveSystem::CheckDistanceAndSpawnEnemyNew)
      .add("SpawnEnemyForFirstLevel", &EnemyWaveSystem::SpawnEnemyForFirstLevel)
      .add("MakeEneiesAllowAttack", &EnemyWaveSystem::MakeEneiesAllowAttack)
      .add("StopAllEnemies", &EnemyWaveSystem::StopAllEnemies)
      .add("StartAllEnemies", &EnemyWaveSystem::StartAllEnemies)
      .add("MakeAllEnemies", &EnemyWaveSystem::MakeAllEnemies)
      .add("EnemyDiedNew", &EnemyWaveSystem::EnemyDiedNew)
      .add("CheckDistanceAndSpawnEnemy", &EnemyWaveSystem::CheckDistanceAndSpawnEnemy)
      .add("EnemyDied", &EnemyWaveSystem::EnemyDied);
}

// Appends the spawn points inside the level's band around the centre to SlectedPoints.
// Returns false (and logs why) when the level has no band or no spawn points at all.
bool EnemyWaveSystem::PickCandidates(GameObject& centre, int level) {
  game_starter* starter = StarterScript.get();
  if (!starter) {
    world().log().Error("EnemyWaveSystem: no level start to take the spawn points from");
    return false;
  }
  if (!has_entry(MinDistEnemiesFromPlayer, level) || !has_entry(MaxDistEnemiesFromPlayer, level)) {
    world().log().Error(fmt::format("EnemyWaveSystem: no distance band for level {}", level));
    return false;
  }
  const float min = MinDistEnemiesFromPlayer[level];
  const float max = MaxDistEnemiesFromPlayer[level];
  const Vector3 c = centre.transform().position();
  size_t before = SlectedPoints.size();
  size_t points = 0;
  for (auto& ref : starter->SpawningPoints) {
    GameObject* p = ref.get();
    if (!p) continue;
    ++points;
    float d = Vector3::Distance(p->transform().position(), c);
    if (d >= min && (max == 0 || d <= max)) SlectedPoints.push_back(ref);
  }
  if (SlectedPoints.size() > before) return true;
  if (points == 0) {
    world().log().Error(fmt::format("EnemyWaveSystem: level {} has no spawn points", level));
    return false;
  }
  // The player has wandered where no spawn point lies in the band. A wave with nobody in it
  // would never end the level, so this wave may come from anywhere.
  world().log().Warning(fmt::format(
      "EnemyWaveSystem: level {} wave {}: no spawn point lies {} to {} from the player; using all {}",
      level, WaveSpawned, min, max, points));
  for (auto& ref : starter->SpawningPoints)
    if (ref.get()) SlectedPoints.push_back(ref);
  return true;
}

// The first pick is drawn even when the band is short of points, so the draws a level makes
// do not depend on how many enemies a wave asks for.
std::vector<ObjectRef> EnemyWaveSystem::ChoosePoints(int wanted) {
  const int c = static_cast<int>(SlectedPoints.size());
  auto& rng = world().random();
  std::vector<bool> taken(c, false);
  int first = rng.Range(0, c);
  taken[first] = true;
  FilteredPoints.push_back(SlectedPoints[first]);
  if (c < wanted) return SlectedPoints;
  std::vector<ObjectRef> chosen{SlectedPoints[first]};
  for (int i = 1; i < wanted; ++i) {
    int k;
    do k = rng.Range(0, c);
    while (taken[k]);
    taken[k] = true;
    FilteredPoints.push_back(SlectedPoints[k]);
    chosen.push_back(SlectedPoints[k]);
  }
  return chosen;
}

void EnemyWaveSystem::CheckDistanceAndSpawnEnemyNew(ObjectRef PrPlayerSpawnedPoint) {
  SlectedPoints.clear();
  FilteredPoints.clear();
  EnemySpawned.clear();
  const int level = GameManager::level_no;
  const int wave = WaveSpawned;
  GameObject* centre = PrPlayerSpawnedPoint.get();
  if (!centre) {
    world().log().Error("EnemyWaveSystem: no centre to spawn a wave around");
    return;
  }
  if (!has_entry(MyLevels, level) || !has_entry(MyLevels[level].NumOfWaves, wave)) {
    world().log().Error(fmt::format("EnemyWaveSystem: level {} has no wave {}", level, wave));
    return;
  }
  if (!PickCandidates(*centre, level)) return;
  SpawnEnemyAt(ChoosePoints(MyLevels[level].NumOfWaves[wave].NumOfEnemiesInWave));
  if (wave > 0) MakeEneiesAllowAttack();
  ++WaveSpawned;
  TraceWave(wave);
}

void EnemyWaveSystem::SpawnEnemyForFirstLevel() {
  GameObject* at = FirstLevelPos.get();
  if (!at || !EnemyToSpawn) {
    world().log().Error("EnemyWaveSystem: the tutorial enemy needs FirstLevelPos and an enemy template");
    return;
  }
  Vector3 e = at->transform().eulerAngles();
  e.y -= 90;
  GameObject& enemy = world().Instantiate(EnemyToSpawn, at->transform().position(), Quaternion::Euler(e));
  if (auto* mind = enemy.GetComponentInChildren<EnemyController>(true)) {
    mind->hearingRange = kTutorialEnemyRange;
    mind->shootingRange = kTutorialEnemyRange;
    mind->attackRange = kTutorialEnemyRange;
  }
  EnemySpawned.push_back(enemy);
  TraceWave(WaveSpawned);
  ++WaveSpawned;
}

void EnemyWaveSystem::SpawnEnemyAt(const std::vector<ObjectRef>& PrList) {
  if (!EnemyToSpawn) {
    world().log().Error("EnemyWaveSystem: no enemy template to spawn");
    return;
  }
  for (auto& ref : PrList)
    if (GameObject* p = ref.get())
      EnemySpawned.push_back(world().Instantiate(EnemyToSpawn, p->transform().position()));
}

void EnemyWaveSystem::SetPermission(bool on) {
  for (auto& ref : EnemySpawned)
    if (GameObject* e = ref.get())
      if (auto* mind = e->GetComponentInChildren<EnemyController>(true)) mind->attackPermission = on;
}

void EnemyWaveSystem::MakeEneiesAllowAttack() {
  TotalEnemiesSpawned = static_cast<int>(EnemySpawned.size());
  SetPermission(true);
}

void EnemyWaveSystem::StopAllEnemies() { SetPermission(false); }
void EnemyWaveSystem::StartAllEnemies() { SetPermission(true); }

void EnemyWaveSystem::MakeAllEnemies(bool status) {
  for (auto& ref : EnemySpawned)
    if (GameObject* e = ref.get()) e->SetActive(status);
}

ObjectRef EnemyWaveSystem::GiveEnemy() const { return EnemySpawned.empty() ? ObjectRef{} : EnemySpawned.front(); }

void EnemyWaveSystem::EnemyDiedNew() {
  --TotalEnemiesSpawned;
  ++GameManager::soldier_killed;
  world().Trace("enemy_died", {{"alive", TotalEnemiesSpawned}});
  if (TotalEnemiesSpawned > 0) return;
  const int level = GameManager::level_no;
  const int waves = has_entry(MyLevels, level) ? static_cast<int>(MyLevels[level].NumOfWaves.size()) : 0;
  if (WaveSpawned < waves) {
    DebugLog(world(), "Call next wave" + std::to_string(WaveSpawned));
    CheckDistanceAndSpawnEnemyNew(Player);
    return;
  }
  if (auto* cam = world().MainCamera()) cam->SendMessage("play_mission_accomplish_sound", {}, false);
  if (auto* gm = GameManagerScript.get()) gm->CallGameWon();
}

void EnemyWaveSystem::CheckDistanceAndSpawnEnemy(ObjectRef PrPlayerSpawnedPoint) {
  const int level = GameManager::level_no;
  GameObject* centre = PrPlayerSpawnedPoint.get();
  if (!centre) {
    world().log().Error("EnemyWaveSystem: no centre to spawn the enemies around");
    return;
  }
  if (!has_entry(EnemiesInThisLevel, level)) {
    world().log().Error(fmt::format("EnemyWaveSystem: no enemy count for level {}", level));
    return;
  }
  if (!PickCandidates(*centre, level)) return;
  SpawnEnemyAt(ChoosePoints(EnemiesInThisLevel[level]));
}

void EnemyWaveSystem::EnemyDied() {
  --TotalEnemiesSpawned;
  ++GameManager::soldier_killed;
  if (TotalEnemiesSpawned > 0) return;
  if (auto* gm = GameManagerScript.get()) gm->CallGameWon();
}

void EnemyWaveSystem::TraceWave(int index) {
  if (!world().tracing()) return;
  std::vector<Vector3> points;
  for (auto& ref : EnemySpawned)
    if (GameObject* e = ref.get()) points.push_back(e->transform().position());
  world().Trace("wave_spawned", {{"index", index}, {"enemies", EnemySpawned.size()}, {"points", points}});
}

}  // namespace ws
