#pragma once
// Spins its object about one of its own axes: "y" by a fixed amount every frame, the others
// by degrees per second of game time (so they stop while the game is paused).
#include <string>

#include "platform/World.h"

namespace ws {

class rotate : public Behaviour {
 public:
  std::string rotate_along = "y";
  float speed = 10;

  void Update() override;

  static void Register(Ops<rotate>& ops) {
    ops.field("rotate_along", &rotate::rotate_along)
        .field("speed", &rotate::speed);
  }
};

}  // namespace ws
