#pragma once
// The slide of curveMove in the object's local space, twice as fast by default, without its
// waits and without the report to the level interface.
#include <vector>

#include "platform/World.h"
#include "platform/animation/AnimationCurve.h"

namespace ws {

class CurveMoveNew : public Behaviour {
 public:
  AnimationCurve curve;
  float speed = 2;
  Vector3 targetToReach;
  float incrementStep = 0;
  Transform* thisTransform = nullptr;  // this object's own
  bool QuickSlideOnEnable = true;
  Vector3 quickSlideDistance{-200, 0, 0};
  bool first_time = true;
  std::vector<ObjectRef> next_obj;
  bool once = false;
  bool effect_completed_msg = false;  // kept for the scenes; this slide reports nothing

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

  void set_defined_pos();

  static void Register(Ops<CurveMoveNew>& ops);

 private:
  void restart();
};

}  // namespace ws
