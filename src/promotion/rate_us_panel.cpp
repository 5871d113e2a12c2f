/*
 * Each button handler plays the click and traces its answer before it acts, and showing the panel
 * traces the same event with no answer. Panel and main menu take turns on screen: OnEnable
 * switches mainmenuPanel off, and the handlers that lead back to the menu switch it on and hide
 * the panel.
 */
#include "promotion/rate_us_panel.h"

#include "audio/play_fx.h"
#include "platform/SettingsStore.h"
#include "platform/device/Application.h"
#include "promotion/links.h"
#include "startup/SavedKeys.h"

namespace ws {

void rate_us_panel::Register(Ops<rate_us_panel>& ops) {
  ops.field("mainmenuPanel", &rate_us_panel::mainmenuPanel)
      .add("rate_us_pressed", &rate_us_panel::rate_us_pressed)
      .add("rate_us_ingame_pressed", &rate_us_panel::rate_us_ingame_pressed)
      .add("close_ingame_pressed", &rate_us_panel::close_ingame_pressed)
      .add("open_mainmenu_pressed", &rate_us_panel::open_mainmenu_pressed)
      .add("close_main_menu_pressed", &rate_us_panel::close_main_menu_pressed);
}

void rate_us_panel::click() {
  PlayClickSound(world());
}

void rate_us_panel::answered(const char* answer) {
  world().Trace("rate_prompt", {{"shown", false}, {"answer", answer}});
}

// A mainmenuPanel that is unset is passed over, so the panel also works where there is no menu
// behind it.
void rate_us_panel::OnEnable() {
  world().Trace("rate_prompt", {{"shown", true}, {"answer", nullptr}});
  if (GameObject* m = mainmenuPanel.get())
    if (m->activeSelf()) m->SetActive(false);
}

void rate_us_panel::rate_us_pressed() {
  click();
  answered("rate");
  world().app().OpenURL(links::rate_us_link, world().log());
  hide();
  if (GameObject* m = mainmenuPanel.get()) m->SetActive(true);
}

void rate_us_panel::rate_us_ingame_pressed() {
  click();
  answered("rate");
  world().app().OpenURL(links::rate_us_link, world().log());
  // Unlike rate_us_pressed, this press is stored in the preferences. It records that the button
  // was pressed, not that a rating was given.
  world().prefs().SetInt(keys::kRateUsPressed, 1);
  hide();
}

void rate_us_panel::close_ingame_pressed() {
  click();
  answered("close");
  hide();
}

void rate_us_panel::open_mainmenu_pressed() {
  click();
  answered("menu");
  if (GameObject* m = mainmenuPanel.get()) m->SetActive(true);
  hide();
}

void rate_us_panel::close_main_menu_pressed() {
  click();
  answered("quit");
  world().app().Quit();
}

}  // namespace ws
