#pragma once
// Kept for scenes that carry it: a canvas label's counterpart of Fix3dTextCS that does nothing
// (canvas labels are translated, and shaped, by Langauge_Changer_UI_Text).
#include <string>

#include "platform/World.h"

namespace ws {

class FixGUITextCS : public Behaviour {
 public:
  std::string text;
  bool tashkeel = true;
  bool hinduNumbers = true;

  static void Register(Ops<FixGUITextCS>& ops) {
    ops.field("text", &FixGUITextCS::text)
        .field("tashkeel", &FixGUITextCS::tashkeel)
        .field("hinduNumbers", &FixGUITextCS::hinduNumbers);
  }
};

}  // namespace ws
