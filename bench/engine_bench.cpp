// The frame loop, messages, tag lookups and routines, each beside the plain C++ it replaces.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

#include "baseline.h"
#include "platform/World.h"

namespace ws {
namespace {

class Spinner : public Behaviour {
 public:
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

// A world with only updating behaviours: the cost of Step() is the cost of the walk.
void BM_Update10k(benchmark::State& state) {
  World world;
  for (int i = 0; i < 10000; ++i) world.CreateObject("o").AddComponent<Spinner>();
  world.Step();
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Update10k);

void BM_VirtualLoop10k(benchmark::State& state) {
  std::vector<std::unique_ptr<bench::Base>> objects;
  for (int i = 0; i < 10000; ++i) objects.push_back(bench::MakePlain());
  for (auto _ : state) {
    for (auto& o : objects) o->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_VirtualLoop10k);

class Receiver : public Behaviour {
 public:
  int hits = 0;
  void Hit() { ++hits; }
  static void Register(Ops<Receiver>& ops) { ops.add("Hit", &Receiver::Hit); }
};
class Bystander : public Behaviour {};

void BM_SendMessage(benchmark::State& state) {
  World world;
  auto& o = world.CreateObject("o");
  o.AddComponent<Bystander>();
  auto& r = o.AddComponent<Receiver>();
  o.AddComponent<Bystander>();
  for (auto _ : state) o.SendMessage("Hit");
  benchmark::DoNotOptimize(r.hits);
}
BENCHMARK(BM_SendMessage);

// What a message costs at the least in plain C++: find the name in a string-keyed table,
// then call through a pointer the compiler cannot see through.
void BM_TableCall(benchmark::State& state) {
  bench::CallTable table = bench::MakeCallTable();
  int hits = 0;
  std::string_view name = "Hit";
  benchmark::DoNotOptimize(name);
  for (auto _ : state) {
    auto it = table.find(name);
    if (it != table.end()) it->second(&hits);
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_TableCall);

// One object carries the tag among N; the rest carry other tags.
void BM_FindTag(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n - 1; ++i) world.CreateObject("o").set_tag(i % 2 ? "enemy_soldier" : "Untagged");
  world.CreateObject("spawner").set_tag("wavesystem");
  for (auto _ : state) benchmark::DoNotOptimize(world.FindWithTag("wavesystem"));
}
BENCHMARK(BM_FindTag)->Arg(100)->Arg(10000);

// A tag shared by 1,000 objects of which only the last is active, as with a pool of enemies
// waiting inactive: the lookup passes over the inactive ones.
void BM_FindTagMostlyInactive(benchmark::State& state) {
  World world;
  for (int i = 0; i < 1000; ++i) {
    auto& o = world.CreateObject("enemy");
    o.set_tag("enemy_soldier");
    o.SetActive(i == 999);
  }
  for (auto _ : state) benchmark::DoNotOptimize(world.FindWithTag("enemy_soldier"));
}
BENCHMARK(BM_FindTagMostlyInactive);

// The frame in which N tagged objects, each with an updating behaviour, are destroyed.
void BM_DestroyInOneFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World world;
  std::vector<GameObject*> objects;
  for (auto _ : state) {
    state.PauseTiming();
    objects.clear();
    for (int i = 0; i < n; ++i) {
      auto& o = world.CreateObject("enemy");
      o.set_tag("enemy_soldier");
      o.AddComponent<Spinner>();
      objects.push_back(&o);
    }
    world.Step();
    state.ResumeTiming();
    for (auto* o : objects) world.Destroy(o);
    world.Step();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DestroyInOneFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Ticker : public Behaviour {
 public:
  long ticks = 0;
  Routine Loop() {
    for (;;) {
      co_await next_frame();
      ++ticks;
    }
  }
};

void BM_Routines10k(benchmark::State& state) {
  World world;
  for (int i = 0; i < 10000; ++i) {
    auto& t = world.CreateObject("t").AddComponent<Ticker>();
    t.StartCoroutine(t.Loop());
  }
  world.Step();
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Routines10k);

}  // namespace
}  // namespace ws

BENCHMARK_MAIN();
