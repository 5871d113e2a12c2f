/*
 * Records the requested state and its blend time; Play is a cross-fade of zero length, and both go
 * through Enter.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace ws {

bool Animator::Play(std::string_view state) { return Enter(state, 0); }

bool Animator::CrossFade(std::string_view state, float duration) {
  return Enter(state, std::max(0.0f, duration));
}

bool Animator::Enter(std::string_view state, float duration) {
  // An empty list accepts any name; otherwise an unknown one is refused with a warning and the
  // current state stays.
  if (!states.empty() && std::find(states.begin(), states.end(), state) == states.end()) {
    world().log().Warning("Animator on " + gameObject().name + " has no state named '" +
                          std::string(state) + "'");
    return false;
  }
  current_ = std::string(state);
  transition_ = duration;
  return true;
}

}  // namespace ws
