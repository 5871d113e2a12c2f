/*
 * Scales the turn by the frame's delta time, so a 0.02 second frame turns it 20 degrees.
 */
#include "scene/Rotate.h"

#include "platform/Transform.h"

namespace ws {

namespace {
constexpr float kDegreesPerSecond = 1000;
}

void Rotate::Update() {
  transform().Rotate({0, 0, kDegreesPerSecond * static_cast<float>(world().deltaTime())}, Space::Self);
}

}  // namespace ws
