#pragma once
// The menu's reward panel: while it is shown the menu panel beneath it is hidden, and closing
// it brings that panel back.
#include "platform/World.h"

namespace ws {

class reward_coins : public Behaviour {
 public:
  ObjectRef main_menu_panel;
  ObjectRef setting_menu_panel;
  ObjectRef level_selection_panel;
  ObjectRef character_Selection;
  ObjectRef nec_panel;
  ObjectRef prev_panel;
  ObjectRef ads_obj;

  void OnEnable() override;

  void set_prev_panel(ObjectRef panel);
  void ok_pressed();
  void Show_Banner() {}
  void Hide_Banner() {}

  static void Register(Ops<reward_coins>& ops);
};

}  // namespace ws
