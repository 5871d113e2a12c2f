#pragma once
// Arabic on a 3D text label: when it starts, the label on its own object shows `text` shaped
// for display.
#include <string>

#include "platform/World.h"

namespace ws {

class Fix3dTextCS : public Behaviour {
 public:
  std::string text;
  bool tashkeel = true;      // keep the diacritics
  bool hinduNumbers = true;  // Eastern Arabic digits

  void Start() override;

  static void Register(Ops<Fix3dTextCS>& ops) {
    ops.field("text", &Fix3dTextCS::text)
        .field("tashkeel", &Fix3dTextCS::tashkeel)
        .field("hinduNumbers", &Fix3dTextCS::hinduNumbers);
  }
};

}  // namespace ws
