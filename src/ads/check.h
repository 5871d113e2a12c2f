#pragma once
// Restarts its object's animation once no house interstitial is on screen.
#include "platform/World.h"
#include "platform/animation/Animator.h"

namespace ws {

class check : public Behaviour {
 public:
  Ref<Animator> anim;

  void Start() override;
  void Update() override;

  static void Register(Ops<check>& ops) { ops.field("anim", &check::anim); }
};

}  // namespace ws
