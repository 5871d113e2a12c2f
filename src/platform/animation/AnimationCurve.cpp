/*
 * Keeps keyframes sorted by time and blends between the two around the asked time. Evaluate's
 * binary search relies on that order, which set_keys and AddKey both maintain.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace ws {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { set_keys(std::move(keys)); }

void AnimationCurve::set_keys(std::vector<Keyframe> keys) {
  // Stable, so keys sharing a time stay in the order given.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  keys_ = std::move(keys);
}

int AnimationCurve::AddKey(Keyframe k) {
  // Finds the first later key, so a new key lands after those with an equal time.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                             [](float t, const Keyframe& key) { return t < key.time; });
  auto placed = keys_.insert(at, k);  // insert first: it may move the storage
  return static_cast<int>(placed - keys_.begin());
}

// One key when both ends are at the same time, as there is no segment to draw.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{{t0, v0, 0, 0}};
  // From (0, 0) to (2, 10) the slope is 5, used at both ends of the segment to make it straight.
  float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve{{t0, v0, 0, slope}, {t1, v1, slope, 0}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve{{t0, v0, 0, 0}};
  return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (!(t > keys_.front().time)) return keys_.front().value;  // NaN reads the first key too
  // The right key is strictly later than t and the left one is not, so dt below is never zero.
  auto right = std::upper_bound(keys_.begin(), keys_.end(), t,
                                [](float x, const Keyframe& key) { return x < key.time; });
  if (right == keys_.end()) return keys_.back().value;
  const Keyframe& k0 = *(right - 1);
  const Keyframe& k1 = *right;
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  float dt = k1.time - k0.time;
  // EaseInOut(0, 0, 1, 10) at 0.25 gives s = 0.25 and h01 = 0.15625, so the result is 1.5625.
  float s = (t - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace ws
