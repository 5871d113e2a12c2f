#pragma once
// The buttons of the rate-us panel: in the main menu (rate, back to the menu, quit: the
// confirm-exit prompt) and in a level (rate, close).
#include "platform/World.h"

namespace ws {

class rate_us_panel : public Behaviour {
 public:
  ObjectRef mainmenuPanel;

  void OnEnable() override;

  void rate_us_pressed();
  void rate_us_ingame_pressed();
  void close_ingame_pressed();
  void open_mainmenu_pressed();
  void close_main_menu_pressed();

  static void Register(Ops<rate_us_panel>& ops);

 private:
  void click();
  void hide() { gameObject().SetActive(false); }
  void answered(const char* answer);
};

}  // namespace ws
