#pragma once
// The localization package as the game meets it: the name of the language the interface is
// in, and the small component a language button carries to say which language it stands for.
#include <string>

#include "platform/Behaviour.h"

namespace ws {

// A service of the world: world.service<Localization>().currentLanguage.
class Localization {
 public:
  std::string currentLanguage;  // empty until a language is loaded
};

// Names one language, as the package spells it ("English", "Arabic", ...).
class LanguageSetter : public Behaviour {
 public:
  std::string language;

  static void Register(Ops<LanguageSetter>& ops) { ops.field("language", &LanguageSetter::language); }
};

}  // namespace ws
