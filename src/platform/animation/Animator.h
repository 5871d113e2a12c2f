#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"

namespace ws {

// State-machine animation, as data: which state was asked for and how it was blended in.
// Switched on and off through `enabled`; nothing is drawn yet.
class Animator : public Behaviour {
 public:
  std::vector<std::string> states;  // known state names; empty accepts any
  float speed = 1;

  bool Play(std::string_view state);
  bool CrossFade(std::string_view state, float duration);

  const std::string& currentState() const { return current_; }
  float transitionDuration() const { return transition_; }  // of the last change

  static void Register(Ops<Animator>& ops) {
    ops.field("states", &Animator::states)
        .field("speed", &Animator::speed);
  }

 private:
  bool Enter(std::string_view state, float duration);
  std::string current_;
  float transition_ = 0;
};

}  // namespace ws
