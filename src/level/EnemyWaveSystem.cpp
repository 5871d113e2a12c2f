#include "level/EnemyWaveSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "level/GameManager.h"
#include "startup/DebugLog.h"
#include "level/game_starter.h"
#include "platform/Random.h"
#include "platform/kit/EnemyController.h"

namespace ws {

namespace {
constexpr float kTutorialEnemyRange = 7;
constexpr int kCountedDownFrom = 5;        // the announcer counts the last five men of a wave
constexpr int kBodyKillsBeforeAdvice = 3;  // kills in a row without a head shot
constexpr double kVoiceGap = 1.2;          // seconds between one call and the next one it follows

template <class V>
bool has_entry(const V& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size());
}

}  // namespace

// The wave tables read and write as the scene editor shows them:
// [{"NumOfWaves": [{"NumOfEnemiesInWave": 3}, ...]}, ...].
static FieldValue ToValue(const Waves& w) {
  return FieldValue::Object{{"NumOfEnemiesInWave", ToValue(w.NumOfEnemiesInWave)}};
}
static FieldValue ToValue(const LEVELS& l) { return FieldValue::Object{{"NumOfWaves", ToValue(l.NumOfWaves)}}; }
static bool FromValue(const FieldValue& v, Waves& out, FieldWrite& w) {
  const FieldValue* n = v.member("NumOfEnemiesInWave");
  if (!n) return w.fail("expects {\"NumOfEnemiesInWave\": N}");
  return FromValue(*n, out.NumOfEnemiesInWave, w);
}
static bool FromValue(const FieldValue& v, LEVELS& out, FieldWrite& w) {
  const FieldValue* waves = v.member("NumOfWaves");
  if (!waves) return w.fail("expects {\"NumOfWaves\": [...]}");
  return FromValue(*waves, out.NumOfWaves, w);
}

void EnemyWaveSystem::Register(Ops<EnemyWaveSystem>& ops) {
  ops.add("CheckDistanceAndSpawnEnemyNew", &EnemyWaveSystem::CheckDistanceAndSpawnEnemyNew)
      .add("SpawnEnemyForFirstLevel", &EnemyWaveSystem::SpawnEnemyForFirstLevel)
      .add("MakeEneiesAllowAttack", &EnemyWaveSystem::MakeEneiesAllowAttack)
      .add("StopAllEnemies", &EnemyWaveSystem::StopAllEnemies)
      .add("StartAllEnemies", &EnemyWaveSystem::StartAllEnemies)
      .add("MakeAllEnemies", &EnemyWaveSystem::MakeAllEnemies)
      .add("EnemyDiedNew", &EnemyWaveSystem::EnemyDiedNew)
      .add("EnemyHeadShot", &EnemyWaveSystem::EnemyHeadShot)
      .add("EnemySpottedPlayer", &EnemyWaveSystem::EnemySpottedPlayer)
      .add("AnnounceWave", &EnemyWaveSystem::AnnounceWave)
      .add("AdviseHeadShots", &EnemyWaveSystem::AdviseHeadShots)
      .add("CheckDistanceAndSpawnEnemy", &EnemyWaveSystem::CheckDistanceAndSpawnEnemy)
      .add("EnemyDied", &EnemyWaveSystem::EnemyDied);
  ops.field("EnemyToSpawn", &EnemyWaveSystem::EnemyToSpawn)
      .field("TotalEnemiesSpawned", &EnemyWaveSystem::TotalEnemiesSpawned)
      .field("StarterScript", &EnemyWaveSystem::StarterScript)
      .field("GameManagerScript", &EnemyWaveSystem::GameManagerScript)
      .field("EnemiesInThisLevel", &EnemyWaveSystem::EnemiesInThisLevel)
      .field("SlectedPoints", &EnemyWaveSystem::SlectedPoints)
      .field("MinDistEnemiesFromPlayer", &EnemyWaveSystem::MinDistEnemiesFromPlayer)
      .field("MaxDistEnemiesFromPlayer", &EnemyWaveSystem::MaxDistEnemiesFromPlayer)
      .field("FilteredPoints", &EnemyWaveSystem::FilteredPoints)
      .field("EnemySpawned", &EnemyWaveSystem::EnemySpawned)
      .field("FirstLevelPos", &EnemyWaveSystem::FirstLevelPos)
      .field("MyLevels", &EnemyWaveSystem::MyLevels)
      .field("WaveSpawned", &EnemyWaveSystem::WaveSpawned)
      .field("Player", &EnemyWaveSystem::Player);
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

// Picks the points of a wave of `wanted` soldiers from SlectedPoints. A point counts as taken
// once it is in FilteredPoints, whichever entry of the candidate list it was drawn through, so
// a point listed twice (or kept from an earlier call of the one-wave flow) carries one soldier.
// The first pick is drawn even when the band is short of points, so the draws a level makes
// do not depend on how many enemies a wave asks for.
std::vector<ObjectRef> EnemyWaveSystem::ChoosePoints(int wanted) {
  const int c = static_cast<int>(SlectedPoints.size());
  auto& rng = world().random();
  auto taken = [this](const ObjectRef& p) {
    return std::find(FilteredPoints.begin(), FilteredPoints.end(), p) != FilteredPoints.end();
  };
  const ObjectRef first = SlectedPoints[rng.Range(0, c)];
  FilteredPoints.push_back(first);
  if (c < wanted) return SlectedPoints;
  if (wanted <= 1) return {first};

  std::vector<ObjectRef> distinct;
  int free_points = 0;  // distinct candidates the draws below may still land on
  for (auto& p : SlectedPoints) {
    if (std::find(distinct.begin(), distinct.end(), p) != distinct.end()) continue;
    distinct.push_back(p);
    free_points += !taken(p);
  }
  // Drawing would never end: the wave takes every distinct point, as when the band is short.
  if (free_points < wanted - 1) return distinct;

  std::vector<ObjectRef> chosen{first};
  for (int i = 1; i < wanted; ++i) {
    ObjectRef p;
    do p = SlectedPoints[rng.Range(0, c)];
    while (taken(p));
    FilteredPoints.push_back(p);
    chosen.push_back(p);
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
  const Vector3 around = centre->transform().position();
  SpawnEnemyAt(ChoosePoints(MyLevels[level].NumOfWaves[wave].NumOfEnemiesInWave));
  wave_has_spotted_ = false;
  if (wave > 0) MakeEneiesAllowAttack();
  ++WaveSpawned;
  TraceWave(wave, around);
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
  wave_has_spotted_ = false;
  TraceWave(WaveSpawned, at->transform().position());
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
  // A head-shot kill was remarked on when the shot landed; a plain kill counts towards the
  // advice, which waits for a kill that leaves men standing (a wave's end has its own calls).
  if (head_shots_to_count_ > 0)
    --head_shots_to_count_;
  else
    ++body_kills_in_row_;
  if (body_kills_in_row_ >= kBodyKillsBeforeAdvice && TotalEnemiesSpawned > 0) {
    body_kills_in_row_ = 0;
    Invoke("AdviseHeadShots", kVoiceGap);
  }
  if (TotalEnemiesSpawned > 0) {
    if (TotalEnemiesSpawned <= kCountedDownFrom) Say("play_mans_left", TotalEnemiesSpawned);
    return;
  }
  const int level = GameManager::level_no;
  if (!has_entry(MyLevels, level) || MyLevels[level].NumOfWaves.empty()) {
    world().log().Error(fmt::format("EnemyWaveSystem: level {} has no wave table; the level ends with this wave", level));
  } else if (WaveSpawned < static_cast<int>(MyLevels[level].NumOfWaves.size())) {
    DebugLog(world(), "Call next wave" + std::to_string(WaveSpawned));
    CheckDistanceAndSpawnEnemyNew(Player);
    if (TotalEnemiesSpawned > 0) {
      // No pause between waves for the soldiers; the voice gives the all-clear its moment.
      Say("play_mans_left", 0);
      Invoke("AnnounceWave", kVoiceGap);
      return;
    }
    // Nobody is left to die, so no later death could move the level on: the waves end here,
    // as if the last one had been fought.
    world().log().Error(fmt::format("EnemyWaveSystem: level {} wave {} could not be spawned; the level ends here",
                                    level, WaveSpawned));
  }
  CancelInvoke("AdviseHeadShots");  // the level is won: no advice over the victory
  if (auto* cam = world().MainCamera()) cam->SendMessage("play_mission_accomplish_sound", {}, false);
  if (auto* gm = GameManagerScript.get()) gm->CallGameWon();
}

// Head shots pay at the level end like kills do, and the announcer remarks on them: the one
// that fells the last man standing of a wave is a golden shot (which the announcer keeps to
// itself while it is speaking).
void EnemyWaveSystem::EnemyHeadShot() {
  ++GameManager::head_shot_count;
  ++head_shots_to_count_;
  body_kills_in_row_ = 0;
  world().Trace("head_shot", {{"count", GameManager::head_shot_count}});
  Say(TotalEnemiesSpawned == 1 ? "play_golden_shot" : "play_head_shot");
}

// The first soldier of a wave to come for the player raises the alarm for the whole wave.
void EnemyWaveSystem::EnemySpottedPlayer() {
  if (wave_has_spotted_) return;
  wave_has_spotted_ = true;
  Say("play_spotted_sound");
  Say("play_you_spotted");
}

// The last wave of a level is told to finish them off; the others are announced as they come.
void EnemyWaveSystem::AnnounceWave() {
  if (TotalEnemiesSpawned <= 0) return;
  Say(WaveSpawned >= WavesOfLevel() ? "play_kill_them_all" : "play_wave_sound");
}

void EnemyWaveSystem::AdviseHeadShots() {
  if (TotalEnemiesSpawned > 0) Say("play_shoot_for_head");
}

void EnemyWaveSystem::Say(const char* line, const Arg& arg) {
  if (GameObject* voice = world().FindWithTag("interactive_sound")) voice->SendMessage(line, arg, false);
}

int EnemyWaveSystem::WavesOfLevel() const {
  const int level = GameManager::level_no;
  return has_entry(MyLevels, level) ? static_cast<int>(MyLevels[level].NumOfWaves.size()) : 0;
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

void EnemyWaveSystem::TraceWave(int index, Vector3 centre) {
  if (!world().tracing()) return;
  std::vector<Vector3> points;
  for (auto& ref : EnemySpawned)
    if (GameObject* e = ref.get()) points.push_back(e->transform().position());
  world().Trace("wave_spawned", {{"index", index}, {"enemies", EnemySpawned.size()}, {"centre", centre}, {"points", points}});
}

}  // namespace ws
