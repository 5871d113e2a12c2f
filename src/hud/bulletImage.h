#pragma once
// One falling bullet picture of the decoration: once it has dropped below the screen it goes
// back to the height it started from and comes on again.
#include "platform/World.h"

namespace ws {

class bulletImage : public Behaviour {
 public:
  float y = 0;  // the starting height

  static constexpr float kBottom = -1000;

  void Start() override;
  void Update() override;

  static void Register(Ops<bulletImage>& ops) { ops.field("y", &bulletImage::y); }
};

}  // namespace ws
