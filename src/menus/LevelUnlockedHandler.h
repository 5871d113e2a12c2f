#pragma once
// What an open level button carries: the level it starts and the label with its number. The
// level selection fills both in; the menu reads MyLevel when the button is pressed.
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class LevelUnlockedHandler : public Behaviour {
 public:
  int MyLevel = 0;
  Ref<Text> MyText;

  static void Register(Ops<LevelUnlockedHandler>& ops) {
    ops.field("MyLevel", &LevelUnlockedHandler::MyLevel)
        .field("MyText", &LevelUnlockedHandler::MyText);
  }
};

}  // namespace ws
