/*
 * Awake notes the resting place, restart jumps away from it, and Update glides back through
 * GlideFrame, which advances incrementStep by reference until it reaches 1. While
 * custom_ins_started is set, the slide stands still.
 */
#include "scene/CurveMoveNew.h"

#include "promotion/Custom_Interstitial.h"
#include "scene/SlideMotion.h"

namespace ws {

// The home position must be read before the first restart moves the object, or the slide would end
// at the displaced place.
void CurveMoveNew::Awake() {
  thisTransform = &transform();
  targetToReach = thisTransform->localPosition();
}

void CurveMoveNew::Start() {
  first_time = false;
  restart();
}

// An enabling before Start is skipped, since Start restarts too and the two jumps would add up:
// -400 instead of -200.
void CurveMoveNew::OnEnable() {
  if (!first_time) restart();
}

void CurveMoveNew::restart() {
  once = false;
  SetActiveAll(next_obj, false);
  if (QuickSlideOnEnable) {
    thisTransform->Translate(quickSlideDistance, Space::Self);
    incrementStep = 0;
  }
}

void CurveMoveNew::Update() {
  if (Custom_Interstitial::custom_ins_started) return;
  // Tested before the end check below, so a long frame that takes progress from 0.3 past 1 still
  // switches the follow-ups on.
  if (incrementStep >= kFollowUpPoint && !once) {
    once = true;
    SetActiveAll(next_obj, true);
  }
  if (incrementStep >= 1) return;
  thisTransform->set_localPosition(
      GlideFrame(world(), curve, speed, incrementStep, thisTransform->localPosition(), targetToReach));
}

void CurveMoveNew::set_defined_pos() { transform().set_localPosition(targetToReach); }

void CurveMoveNew::Register(Ops<CurveMoveNew>& ops) {
  ops.add("set_defined_pos", &CurveMoveNew::set_defined_pos)
      .field("speed", &CurveMoveNew::speed)
      .field("targetToReach", &CurveMoveNew::targetToReach)
      .field("incrementStep", &CurveMoveNew::incrementStep)
      .field("QuickSlideOnEnable", &CurveMoveNew::QuickSlideOnEnable)
      .field("quickSlideDistance", &CurveMoveNew::quickSlideDistance)
      .field("first_time", &CurveMoveNew::first_time)
      .field("next_obj", &CurveMoveNew::next_obj)
      .field("once", &CurveMoveNew::once)
      .field("effect_completed_msg", &CurveMoveNew::effect_completed_msg);
}

}  // namespace ws
