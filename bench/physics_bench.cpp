// What walking costs in a level: every soldier of the largest wave and the player taking one
// frame's step through the map's cover and each other, as the walkers do when all of them move
// at once (the level frame's benchmark mostly sees soldiers standing at fighting distance).
#include <benchmark/benchmark.h>

#include "level/EnemyWaveSystem.h"
#include "level/GameManager.h"
#include "level/LevelContent.h"
#include "platform/World.h"
#include "platform/kit/EnemyController.h"
#include "scenes/Scenes.h"
#include "startup/SavedKeys.h"

namespace ws {
namespace {

void BM_WalkersStepInTheLargestWave(benchmark::State& state) {
  World world;
  world.prefs().SetInt(keys::kTutFirstLevel, 1);
  world.prefs().SetInt(keys::kTutSecondLevel, 1);
  RegisterScenes(world);
  const LevelContent& c = world.service<LevelContentSource>().Get(world.log());
  std::pair<int, int> best{0, 0};
  int size = -1;
  for (int n = 1; n <= c.level_count; ++n)
    if (const LevelData* L = c.Level(n))
      for (size_t w = 0; w < L->waves.size(); ++w)
        if (L->waves[w] > size) size = L->waves[w], best = {n, static_cast<int>(w)};
  GameManager::level_no = best.first;
  world.LoadSceneNow("1");
  world.Step();
  auto* waves = world.FindObjectOfType<EnemyWaveSystem>();
  for (auto& e : waves->EnemySpawned) world.Destroy(e.get());
  waves->WaveSpawned = best.second;
  waves->CheckDistanceAndSpawnEnemyNew(waves->Player);
  world.Step();
  GameObject* player = world.FindWithTag("Player");
  std::vector<GameObject*> walkers = world.FindGameObjectsWithTag("Flesh");
  walkers.push_back(player);
  const Physics& physics = world.physics();
  const Vector3 target = player->transform().position();
  const WalkerCapsule body;
  for (auto _ : state)
    for (GameObject* w : walkers) {
      Vector3 from = w->transform().position();
      Vector3 way = target - from;
      way.y = 0;
      if (way.sqrMagnitude() < 1e-6f) way = {1, 0, 0};
      benchmark::DoNotOptimize(physics.MoveCapsule(from, way.normalized() * (9.5f / 60), body, kAllLayers, w));
    }
  state.counters["walkers"] = static_cast<double>(walkers.size());
  state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}
BENCHMARK(BM_WalkersStepInTheLargestWave)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ws
