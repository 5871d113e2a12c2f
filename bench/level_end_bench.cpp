// The frame in which a won level's result screen comes up, on the player's durable store:
// the coins, the unlock, the weapon gift and the armour upgrade are each a committed write,
// so this frame is where the level end costs the most.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "hud/InGameGUI.h"
#include "level/GameManager.h"
#include "platform/World.h"
#include "platform/store/SqliteStore.h"
#include "scenes/Scenes.h"
#include "startup/SavedKeys.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

// Level 3 won for the first time, on the fifth win: every write of the screen happens.
void BM_LevelEndWinScreen(benchmark::State& state) {
  const fs::path base = fs::temp_directory_path() / ("ws-bench-end-" + std::to_string(::getpid()));
  long writes = 0, runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(base);
    Log log;
    WorldOptions o;
    o.store = SqliteStore::Open((base / "settings.sqlite").string(), log);
    if (!dynamic_cast<SqliteStore*>(o.store.get())) std::abort();  // a memory store would flatter us
    auto world = std::make_unique<World>(std::move(o));
    world->prefs().SetInt(keys::kTutFirstLevel, 1);
    world->prefs().SetInt(keys::kTutSecondLevel, 1);
    world->prefs().SetInt(keys::kLevelsUnlocked, 3);
    world->prefs().SetInt(keys::kRunningLevel, 5);
    RegisterScenes(*world);
    GameManager::level_no = 3;
    world->LoadSceneNow("1");
    world->Step();
    auto* gui = world->FindWithTag("ingamegui")->GetComponent<InGameGUI>();
    GameManager::soldier_killed = 10;
    gui->game_status = true;
    long counted = 0;
    world->prefs().onWrite = [&counted](const std::string&, const PrefValue&) { ++counted; };
    state.ResumeTiming();

    gui->calculate_scores();

    state.PauseTiming();
    writes += counted;
    ++runs;
    world.reset();
    fs::remove_all(base);
    state.ResumeTiming();
  }
  state.counters["writes"] = runs ? static_cast<double>(writes) / runs : 0;
}
BENCHMARK(BM_LevelEndWinScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ws
