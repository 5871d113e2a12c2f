#include "scene/curveMove.h"

#include <algorithm>

#include "promotion/Custom_Interstitial.h"
#include "scene/SlideMotion.h"

namespace ws {

void curveMove::Awake() {
  thisTransform = &transform();
  targetToReach = thisTransform->position();
}

void curveMove::Start() {
  first_time = false;
  restart();
}

// The enabling that comes before the first start is left to Start.
void curveMove::OnEnable() {
  if (!first_time) restart();
}

void curveMove::restart() {
  once = false;
  SetActiveAll(next_obj, false);
  if (QuickSlideOnEnable) {
    incrementStep = 0;
    // Shown behind a prompt it waits for, the panel keeps its place until the prompt closes and
    // only then jumps away to slide in: else it would stand half off the screen behind it.
    jump_held_ = held();
    if (!jump_held_) thisTransform->Translate(quickSlideDistance, Space::Self);
  }
}

bool curveMove::held() const {
  if (Custom_Interstitial::custom_ins_started) return true;
  if (GameObject* r = rateUs.get(); r && r->activeInHierarchy()) return true;
  return std::any_of(gifts.begin(), gifts.end(), [](const ObjectRef& g) { return g && g->activeInHierarchy(); });
}

bool curveMove::waiting() {
  if (held()) return true;
  gifts.clear();  // the gifts were seen closed (or there were none): never waited on again
  if (jump_held_) {
    jump_held_ = false;
    thisTransform->Translate(quickSlideDistance, Space::Self);
  }
  return false;
}

// The curve and the transform are scene data the console does not edit.
void curveMove::Register(Ops<curveMove>& ops) {
  ops.field("rateUs", &curveMove::rateUs)
      .field("gifts", &curveMove::gifts)
      .field("speed", &curveMove::speed)
      .field("targetToReach", &curveMove::targetToReach)
      .field("incrementStep", &curveMove::incrementStep)
      .field("QuickSlideOnEnable", &curveMove::QuickSlideOnEnable)
      .field("quickSlideDistance", &curveMove::quickSlideDistance)
      .field("first_time", &curveMove::first_time)
      .field("next_obj", &curveMove::next_obj)
      .field("once", &curveMove::once)
      .field("effect_completed_msg", &curveMove::effect_completed_msg);
}

void curveMove::Update() {
  if (waiting()) return;
  if (incrementStep >= kFollowUpPoint && !once) {
    once = true;
    SetActiveAll(next_obj, true);
    if (effect_completed_msg)
      if (GameObject* gui = world().FindWithTag("ingamegui"))
        world().SendMessage(*gui, "success_effect_completed", {}, false);
  }
  if (incrementStep >= 1) return;
  thisTransform->set_position(
      GlideFrame(world(), curve, speed, incrementStep, thisTransform->position(), targetToReach));
}

}  // namespace ws
