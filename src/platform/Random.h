#pragma once
#include <cstdint>
#include <deque>
#include <random>

namespace ws {

// One seedable generator per world. Integer ranges are half-open [a, b); float ranges are
// closed [a, b]. Tests can queue exact integer draws to pin down a case.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }

  int Range(int a, int b);
  float Range(float a, float b);
  float value() { return Range(0.0f, 1.0f); }

  // The next Range(int) calls return these (each taken modulo the range, from its start).
  void QueueInts(std::initializer_list<int> draws) { queued_.insert(queued_.end(), draws); }

 private:
  std::mt19937_64 gen_;
  std::deque<int> queued_;
};

}  // namespace ws
