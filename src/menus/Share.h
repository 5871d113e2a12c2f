#pragma once
// Shares the game through the system share sheet: on Android only, as the game ships there;
// on other platforms the share buttons do nothing.
#include "platform/World.h"

namespace ws {

class Share : public Behaviour {
 public:
  void share_game();

  static void Register(Ops<Share>& ops);
};

}  // namespace ws
