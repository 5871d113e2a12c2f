#include "baseline.h"

namespace ws::bench {

namespace {
struct Plain : Base {
  float angle = 0;
  void Update() override { angle += 1.0f; }
};
}  // namespace

std::unique_ptr<Base> MakePlain() { return std::make_unique<Plain>(); }

}  // namespace ws::bench
