#pragma once
// What the panel slides and the pop-in share: each frame covers a fraction of what remains,
// so the motion eases out; while the game is paused they still advance by a fixed step.
#include <vector>

#include "platform/World.h"
#include "platform/animation/AnimationCurve.h"

namespace ws {

inline constexpr float kPausedTimeScale = 0.1f;  // at or below: the game counts as paused
inline constexpr float kFollowUpPoint = 0.4f;    // slide progress at which the follow-ups come on

void SetActiveAll(const std::vector<ObjectRef>& objects, bool on);

// One frame of a slide toward `target` with progress `step`: the paused step first when the
// game is paused, then the curve's share, then progress by `speed` per second of game time.
Vector3 GlideFrame(World& world, const AnimationCurve& curve, float speed, float& step, Vector3 position,
                   Vector3 target);

}  // namespace ws
