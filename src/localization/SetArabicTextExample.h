#pragma once
// Kept for scenes that carry it: an example holder of an Arabic text; it does nothing.
#include <string>

#include "platform/World.h"

namespace ws {

class SetArabicTextExample : public Behaviour {
 public:
  std::string text;

  static void Register(Ops<SetArabicTextExample>& ops) { ops.field("text", &SetArabicTextExample::text); }
};

}  // namespace ws
