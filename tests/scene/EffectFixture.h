#pragma once
// Small worlds for the motion effects: one moving object with its follow-up objects, and a
// counter of frames until something happens.
#include <functional>
#include <vector>

#include "platform/World.h"
#include "platform/animation/AnimationCurve.h"

namespace ws::test {

// The curve that covers the progress itself: at 0.5 progress half of what remains goes.
inline AnimationCurve Straight() { return AnimationCurve::Linear(0, 0, 1, 1); }

// Steps until `done` holds; the number of frames that took, or -1 after `limit` frames.
inline int FramesUntil(World& w, const std::function<bool()>& done, int limit = 1000) {
  for (int n = 1; n <= limit; ++n) {
    w.Step();
    if (done()) return n;
  }
  return -1;
}

// Steps until the value stops changing from one frame to the next; the frames it moved.
template <class F>
int FramesMoving(World& w, F value, int limit = 1000) {
  auto last = value();
  for (int n = 1; n <= limit; ++n) {
    w.Step();
    auto now = value();
    if (now == last) return n - 1;
    last = now;
  }
  return -1;
}

struct Followers {
  std::vector<ObjectRef> refs;
  Followers(World& w, int n) {
    for (int i = 0; i < n; ++i) refs.push_back(w.CreateObject("Next" + std::to_string(i)));
  }
  bool all(bool on) const {
    for (auto& r : refs)
      if (r->activeSelf() != on) return false;
    return true;
  }
};

}  // namespace ws::test
