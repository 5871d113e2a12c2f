#pragma once
// Cross-fades its object's animation to a named clip when asked (bound in the scenes).
#include <string>

#include "platform/World.h"
#include "platform/animation/Animation.h"

namespace ws {

class fade : public Behaviour {
 public:
  Ref<Animation> anim;
  std::string anim_name;

  void Start() override;
  void fade_in();

  static void Register(Ops<fade>& ops);
};

}  // namespace ws
