// The frame loop, messages, tag lookups and routines, each beside the plain C++ it replaces.
#include <benchmark/benchmark.h>

#include <memory>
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

void BM_DirectCall(benchmark::State& state) {
  World world;
  auto& r = world.CreateObject("o").AddComponent<Receiver>();
  Receiver* volatile target = &r;  // keep the call from folding away
  for (auto _ : state) target->Hit();
  benchmark::DoNotOptimize(r.hits);
}
BENCHMARK(BM_DirectCall);

// One object carries the tag among N; the rest carry other tags.
void BM_FindTag(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n - 1; ++i) world.CreateObject("o").set_tag(i % 2 ? "enemy_soldier" : "Untagged");
  world.CreateObject("spawner").set_tag("wavesystem");
  for (auto _ : state) benchmark::DoNotOptimize(world.FindWithTag("wavesystem"));
}
BENCHMARK(BM_FindTag)->Arg(100)->Arg(10000);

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
