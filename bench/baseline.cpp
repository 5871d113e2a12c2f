/*
 * Gives the benchmark loops call targets that do one addition at most, so lookup and dispatch
 * dominate the time.
 */
#include "baseline.h"

namespace ws::bench {

namespace {
struct Plain : Base {
  float angle = 0;
  void Update() override { angle += 1.0f; }
};
}  // namespace

std::unique_ptr<Base> MakePlain() { return std::make_unique<Plain>(); }

namespace {
void Hit(int* hits) { ++*hits; }
void Miss(int*) {}
}  // namespace

// Only "Hit" reaches the counter; the other two names share a no-op.
CallTable MakeCallTable() { return {{"Hit", &Hit}, {"Fire", &Miss}, {"Reload", &Miss}}; }

}  // namespace ws::bench
