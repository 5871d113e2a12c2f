// Drawing one frame of the level at 1280 x 720 in the window: the largest wave of the content
// on the field and the full HUD, on whatever GL the display gives (Mesa's software renderer
// under xvfb-run). Skips itself when no window can be opened.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/Bot.h"
#include "hud/InGameGUI.h"
#include "level/EnemyWaveSystem.h"
#include "level/GameManager.h"
#include "level/LevelContent.h"
#include "platform/World.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/window/Gl.h"
#include "platform/window/Window.h"
#include "scenes/Scenes.h"
#include "startup/SavedKeys.h"

namespace ws {
namespace {

std::pair<int, int> BiggestWave(const LevelContent& c) {
  std::pair<int, int> best{1, 0};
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

void BM_WindowFrameLargestWaveFullHud(benchmark::State& state) {
  std::string why;
  WindowOptions wo;
  wo.hidden = true;
  wo.vsync = false;
  auto window = Window::Open(wo, why);
  if (!window) {
    state.SkipWithError(("no window: " + why).c_str());
    for (auto _ : state) {
    }
    return;
  }
  World world;
  world.prefs().SetInt(keys::kTutFirstLevel, 1);
  world.prefs().SetInt(keys::kTutSecondLevel, 1);
  world.prefs().SetInt(keys::kAutoShoot, 1);
  RegisterScenes(world);
  auto [level, wave] = BiggestWave(world.service<LevelContentSource>().Get(world.log()));
  GameManager::level_no = level;
  world.LoadSceneNow("1");
  Bot bot(world, true);
  while (!bot.pressedStart()) {
    bot.Tick();
    window->PumpEvents(world);
    world.Step();
  }
  auto* waves = world.FindObjectOfType<EnemyWaveSystem>();
  auto* player = world.FindWithTag("Player")->GetComponent<FPSPlayer>();
  player->hitPoints = player->maximumHitPoints = 1e30f;
  for (auto& e : waves->EnemySpawned) world.Destroy(e.get());
  waves->WaveSpawned = wave;
  waves->CheckDistanceAndSpawnEnemyNew(waves->Player);
  world.Step();
  // Soldiers the scene has not given a look yet get a capsule each, so the frame draws them.
  for (auto& e : waves->EnemySpawned)
    if (GameObject* s = e.get(); s && !s->GetComponentInChildren<ShapeRenderer>()) {
      auto& look = s->AddComponent<ShapeRenderer>();
      look.shape = Shape::Capsule;
      look.size = {0.8f, 1.8f, 0.8f};
      look.color = {0.6f, 0.2f, 0.2f, 1};
    }
  if (GameObject* cam = world.MainCamera())
    if (GameObject* target = waves->EnemySpawned.front().get())
      cam->transform().LookAt(target->transform().position() + Vector3{0, 0.9f, 0});
  window->PumpEvents(world);
  world.Step();

  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    window->Draw(world);
    glFinish();  // the frame's pixels are done, as a swap would wait for them
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["shapes"] = window->shapesDrawn();
  state.counters["enemies"] = static_cast<double>(waves->TotalEnemiesSpawned);
}
BENCHMARK(BM_WindowFrameLargestWaveFullHud)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace ws
