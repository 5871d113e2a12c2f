#pragma once
// The main menu: the buttons of the main panel, the switching between the menu's panels,
// the music and sound switches, the language choice, the outside links, the two-step exit
// and the start of a level through the loading panel.
#include "ads/AdTypes.h"
#include "platform/Statics.h"
#include "platform/World.h"

namespace ws {

class main_menu_1 : public Behaviour {
 public:
  inline static int mission_no = 0;  // nothing selects another mission
  bool isMusicMute = false;
  bool isSoundMute = false;
  ObjectRef main_menu_panel;
  ObjectRef setting_menu_panel;
  ObjectRef level_selection_panel;
  ObjectRef Weapon_Selection;
  ObjectRef Weapon_Upgrade_panel;
  ObjectRef languages_panel;
  ObjectRef store_panel;
  ObjectRef nec_panel;
  ObjectRef rate_us_panel;
  ObjectRef share_panel;  // kept for the scenes; nothing reads it
  ObjectRef want_to_rate;
  ObjectRef reward_panel;
  int level_no = 0;
  int levels_unlocked = 1;
  ObjectRef ads_obj;
  bool once = false;
  bool first_time = false;
  inline static main_menu_1* instance = nullptr;
  ObjectRef loading_panel;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void play_btn_presssed();
  void back_of_level_selection_pressed();
  void setting_btn_pressed();
  void back_of_setting_pressed();
  void level_btn_pressed(int level);
  void LevelButtonPressed(ObjectRef button);
  void LockButtonPressed();
  void music_clicked(ObjectRef button);
  void sound_clicked(ObjectRef button);
  void language_change();
  void language_selection_panel(int language);
  void language_has_been_changed();
  void store_open(int tab);
  void nec_open();
  void close_reward_panel();
  void more_game_pressed();
  void open_more_games1();
  void rate_us_btn_pressed();
  void privacy_btn();
  void share_game();
  void fb_btn() {}
  void remove_ads();
  void exit();
  void show_pop_up();
  void yes_or_no(int answer);
  void share_close_main_menu_pressed();
  void show_ad_with_date_checker(int occasion);
  void show_ad_without_date_checker(int occasion);
  void Show_Banner(int) {}
  void Hide_Banner() {}

  static void ResetStatics();
  static void Register(Ops<main_menu_1>& ops);

 private:
  void Click();
  void Show(const ObjectRef& panel);
  void Quit();
  // Hides the panels a store opens over and tells the store (found by its tag) of each.
  void HandOverTo(const char* store_tag, const ObjectRef& last);
  inline static const bool registered_ = StaticResets::Add(&main_menu_1::ResetStatics);
};

}  // namespace ws
