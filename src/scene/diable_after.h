#pragma once
// Switches its own object off a while (game time) after every time it is switched on: the
// short-lived notices of the menus.
#include "platform/World.h"

namespace ws {

class diable_after : public Behaviour {
 public:
  float disable_after = 1.5f;

  void OnEnable() override;
  void disable();

  static void Register(Ops<diable_after>& ops);
};

}  // namespace ws
