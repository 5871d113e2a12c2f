#include "scene/rotate.h"

#include "platform/Transform.h"

namespace ws {

void rotate::Update() {
  const float step = speed * static_cast<float>(world().deltaTime());
  Vector3 turn;
  if (rotate_along == "y") {
    turn = {0, speed, 0};  // per frame on purpose: the menu's showpieces spin at the frame rate
  } else if (rotate_along == "x") {
    turn = {step, 0, 0};
  } else if (rotate_along == "z") {
    turn = {0, 0, step};
  } else if (rotate_along == "-z") {
    turn = {0, 0, -step};
  } else if (rotate_along == "-x") {
    turn = {-step, 0, 0};
  } else {
    // A misspelt axis is a scene mistake the designer must see, debug logs on or off.
    world().log().Debug("please! check your cordinate for rotating for " + gameObject().name);
    return;
  }
  transform().Rotate(turn, Space::Self);
}

}  // namespace ws
