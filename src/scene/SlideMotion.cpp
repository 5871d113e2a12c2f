/*
 * The caller keeps the progress: GlideFrame returns the new position and advances `step` in place.
 */
#include "scene/SlideMotion.h"

namespace ws {

namespace {
constexpr float kPausedSlideStep = 0.025f;  // 40 frames from start to rest
}  // namespace

void SetActiveAll(const std::vector<ObjectRef>& objects, bool on) {
  for (const ObjectRef& r : objects)
    if (GameObject* o = r.get()) o->SetActive(on);
}

Vector3 GlideFrame(World& world, const AnimationCurve& curve, float speed, float& step, Vector3 position,
                   Vector3 target) {
  if (world.timeScale() <= kPausedTimeScale) {
    // A paused frame moves twice, first by the raw progress and then by the curve.
    step += kPausedSlideStep;
    position = Vector3::Lerp(position, target, Clamp01(step));
  }
  // The share is of the distance left: 0.5 covers 50 of 100, then 25.
  position = Vector3::Lerp(position, target, Clamp01(curve.Evaluate(step)));
  step += speed * static_cast<float>(world.deltaTime());
  return position;
}

}  // namespace ws
