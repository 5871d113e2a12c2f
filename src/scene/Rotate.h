#pragma once
// The loading wheel: a fast spin about its own z axis, 1000 degrees per second of game time.
#include "platform/World.h"

namespace ws {

class Rotate : public Behaviour {
 public:
  void Update() override;
};

}  // namespace ws
