#pragma once
// The background of a language button: the selected picture while the button's language is
// the one in use, the other one otherwise. Checked each time the button is enabled.
#include <memory>

#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class languageBG : public Behaviour {
 public:
  std::shared_ptr<const Sprite> selected;
  std::shared_ptr<const Sprite> UnSelected;

  void OnEnable() override;

  static void Register(Ops<languageBG>& ops) {
    ops.field("selected", &languageBG::selected).field("UnSelected", &languageBG::UnSelected);
  }
};

}  // namespace ws
