#pragma once
// Slides a panel in, in world space, each time it is shown: it jumps away by a fixed offset
// and glides home along a curve, switching its follow-up objects on part-way. It waits while
// the house interstitial, the rate-us window or a gift is on screen, and can tell the level
// interface when the follow-ups come on.
#include <vector>

#include "platform/World.h"
#include "platform/animation/AnimationCurve.h"

namespace ws {

class curveMove : public Behaviour {
 public:
  ObjectRef rateUs;
  std::vector<ObjectRef> gifts;
  AnimationCurve curve;
  float speed = 1;
  Vector3 targetToReach;
  float incrementStep = 0;
  Transform* thisTransform = nullptr;  // this object's own
  bool QuickSlideOnEnable = true;
  Vector3 quickSlideDistance{-200, 0, 0};
  bool first_time = true;
  std::vector<ObjectRef> next_obj;
  bool once = false;
  bool effect_completed_msg = false;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

  static void Register(Ops<curveMove>& ops);

 private:
  void restart();
  bool held() const;
  bool waiting();
  bool jump_held_ = false;  // the jump of this showing waits for what holds the slide
};

}  // namespace ws
