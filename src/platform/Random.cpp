/*
 * Draws from the seeded generator, though integer ranges use up queued values first.
 */
#include "platform/Random.h"

namespace ws {

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Widened because b - a can overflow an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  if (!queued_.empty()) {
    int64_t q = queued_.front();
    queued_.pop_front();
    int64_t off = q - a;
    off %= static_cast<int64_t>(span);
    // The remainder keeps its sign: 3 queued for [5, 10) gives -2, then 3, and returns 8.
    if (off < 0) off += static_cast<int64_t>(span);
    return static_cast<int>(a + off);
  }
  return static_cast<int>(a + static_cast<int64_t>(gen_() % span));
}

float Random::Range(float a, float b) {
  double u = static_cast<double>(gen_() >> 11) / static_cast<double>((1ull << 53) - 1);  // [0, 1]
  return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

}  // namespace ws
