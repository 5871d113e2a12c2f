// A whole level played headless by the bot, and one frame of the level's logic with the
// largest wave of the content on the field.
#include <benchmark/benchmark.h>

#include "app/Bot.h"
#include "hud/InGameGUI.h"
#include "level/EnemyWaveSystem.h"
#include "level/GameManager.h"
#include "level/LevelContent.h"
#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/input/Input.h"
#include "platform/kit/Weapon.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "scenes/LevelHud.h"
#include "startup/SavedKeys.h"

namespace ws {
namespace {

constexpr int kBenchLevel = 10;

void SkipTutorials(World& world) {
  world.prefs().SetInt(keys::kTutFirstLevel, 1);
  world.prefs().SetInt(keys::kTutSecondLevel, 1);
}

// From scene load to the level's result, with the event trace on as in the headless runner.
void BM_LevelPlayToResult(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double game_seconds = 0;
  long frames = 0, wins = 0;
  for (auto _ : state) {
    World world;
    SkipTutorials(world);
    bool done = false;
    long events = 0;
    JsonTraceSink trace([&](const nlohmann::ordered_json& e) {
      ++events;
      if (e["event"] == "level_result") {
        done = true;
        wins += e["won"].get<bool>();
      }
    });
    world.traceSink = &trace;
    RegisterScenes(world);
    GameManager::level_no = level;
    world.LoadSceneNow("1");
    Bot bot(world, false);
    while (!done && world.frameCount() < 60L * 60 * 10) {
      bot.Tick();
      world.Step();
    }
    if (!done) {
      // A world without its content never ends a level: the figures would time an empty field.
      state.SkipWithError("the level came to no result: run from the source tree's root, where content/ is");
      break;
    }
    game_seconds += world.unscaledTime();
    frames += world.frameCount();
    benchmark::DoNotOptimize(events);
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
  state.counters["game_s_per_level"] = game_seconds / static_cast<double>(state.iterations());
  state.counters["frames_per_level"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["won"] = static_cast<double>(wins) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelPlayToResult)->Arg(kBenchLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The level whose wave table holds the largest wave, and that wave's index.
std::pair<int, int> LargestWave(const LevelContent& c) {
  std::pair<int, int> best{0, 0};
  int size = -1;
  for (int n = 1; n <= c.level_count; ++n)
    if (const LevelData* L = c.Level(n))
      for (size_t w = 0; w < L->waves.size(); ++w)
        if (L->waves[w] > size) {
          size = L->waves[w];
          best = {n, static_cast<int>(w)};
        }
  return best;
}

// One frame of play with every soldier of the largest wave released and alive. The player
// cannot die here, so the frame stays a fighting one however long the benchmark runs.
void BM_LevelFrameLargestWave(benchmark::State& state) {
  World world;
  SkipTutorials(world);
  RegisterScenes(world);
  auto [level, wave] = LargestWave(world.service<LevelContentSource>().Get(world.log()));
  GameManager::level_no = level;
  world.LoadSceneNow("1");
  Bot bot(world, true);  // presses start, never fires
  while (!bot.pressedStart()) {
    bot.Tick();
    world.Step();
  }
  auto* waves = world.FindObjectOfType<EnemyWaveSystem>();
  auto* player = world.FindWithTag("Player")->GetComponent<FPSPlayer>();
  player->hitPoints = player->maximumHitPoints = 1e30f;
  for (auto& e : waves->EnemySpawned) world.Destroy(e.get());
  waves->WaveSpawned = wave;
  waves->CheckDistanceAndSpawnEnemyNew(waves->Player);
  world.Step();
  for (auto _ : state) world.Step();
  state.counters["enemies"] = static_cast<double>(waves->TotalEnemiesSpawned);
  state.counters["level"] = level;
}
BENCHMARK(BM_LevelFrameLargestWave)->Unit(benchmark::kMicrosecond);

// The same frame with every HUD behaviour doing its per-frame work: auto-shoot on (the aim
// ray and the trigger), the clock running, a finger held on the zoom slider, the counters and
// the item panel alive. The guns do no harm, so the wave stays whole.
void BM_LevelFrameLargestWaveFullHud(benchmark::State& state) {
  World world;
  SkipTutorials(world);
  world.prefs().SetInt(keys::kAutoShoot, 1);
  RegisterScenes(world);
  auto [level, wave] = LargestWave(world.service<LevelContentSource>().Get(world.log()));
  GameManager::level_no = level;
  world.LoadSceneNow("1");
  auto* gui = world.FindObjectOfType<InGameGUI>();
  gui->time_remain = 1e9f;  // a clock that never runs out
  Bot bot(world, true);
  while (!bot.pressedStart()) {
    bot.Tick();
    world.Step();
  }
  auto* waves = world.FindObjectOfType<EnemyWaveSystem>();
  auto* player = world.FindWithTag("Player")->GetComponent<FPSPlayer>();
  player->hitPoints = player->maximumHitPoints = 1e30f;
  std::vector<Weapon*> guns;
  GameObject* holder = world.Find(level_hud::kGuns);
  for (size_t i = 0; i < holder->childCount(); ++i)
    if (auto* gun = holder->child(i)->GetComponent<Weapon>()) {
      gun->damage = 0;
      guns.push_back(gun);
    }
  for (auto& e : waves->EnemySpawned) world.Destroy(e.get());
  waves->WaveSpawned = wave;
  waves->CheckDistanceAndSpawnEnemyNew(waves->Player);
  // Look at a soldier of the wave, so the aim check finds one and pulls the trigger.
  world.Step();
  if (GameObject* cam = world.MainCamera())
    if (GameObject* target = waves->EnemySpawned.front().get()) cam->transform().LookAt(target->transform().position() + Vector3{0, 0.9f, 0});
  SendPointerEvent(*world.Find(level_hud::kZoomSlider), PointerEvent::Down, {});
  world.input().BeginTouch(4, {1100, 300});
  world.Step();
  world.input().MoveTouch(4, {1100, 200});
  world.Step();
  auto shots = [&] {
    long n = 0;
    for (Weapon* g : guns) n += g->shotsFired;
    return n;
  };
  const long shots_before = shots();
  const long frame_before = world.frameCount();
  for (auto _ : state) world.Step();
  state.counters["enemies"] = static_cast<double>(waves->TotalEnemiesSpawned);
  state.counters["level"] = level;
  // How often the aim check found a soldier and pulled the trigger.
  state.counters["auto_shots_per_frame"] =
      static_cast<double>(shots() - shots_before) / static_cast<double>(world.frameCount() - frame_before);
}
BENCHMARK(BM_LevelFrameLargestWaveFullHud)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ws
