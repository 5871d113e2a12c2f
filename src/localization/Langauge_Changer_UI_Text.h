#pragma once
// On every fixed-text label: the label's authored text is its key, taken once, and each time
// the label is enabled it shows that key's translation in the current language.
#include <string>

#include "platform/World.h"

namespace ws {

class Langauge_Changer_UI_Text : public Behaviour {
 public:
  std::string temp;                 // the authored text: the key
  bool save_orignal_word = false;   // temp has been taken

  void OnEnable() override;

  static void Register(Ops<Langauge_Changer_UI_Text>& ops) {
    ops.field("temp", &Langauge_Changer_UI_Text::temp)
        .field("save_orignal_word", &Langauge_Changer_UI_Text::save_orignal_word);
  }
};

}  // namespace ws
