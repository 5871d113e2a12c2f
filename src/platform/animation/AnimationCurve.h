#pragma once
#include <initializer_list>
#include <vector>

namespace ws {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving it
};

// A curve through keyframes: cubic Hermite between neighbouring keys, with the left key's
// out-slope and the right key's in-slope scaled by the segment's length, and the end values
// held outside the keys. An infinite tangent makes its segment a step that holds the left
// key's value.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float t) const;

  // Keys stay sorted by time; the index of the new key.
  int AddKey(Keyframe k);
  const std::vector<Keyframe>& keys() const { return keys_; }
  void set_keys(std::vector<Keyframe> keys);
  int length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace ws
