#pragma once
// The weapon shop's selection panel: shows one weapon at a time, steps through them, buys the
// shown one for coins, opens its upgrade panel and leaves for the level with it selected.
// The selection itself is saved ("weapon_sel_1"); `current_weapon` is only what is shown.
#include <vector>

#include "platform/Statics.h"
#include "platform/World.h"

namespace ws {

class weapon_selection : public Behaviour {
 public:
  int total_weapons = 4;
  int current_weapon = 0;
  ObjectRef ads_obj;
  inline static bool is_weapon_selection = false;
  std::vector<ObjectRef> guns;                 // by weapon number; entry 0 is not shown
  std::vector<ObjectRef> guns_activated_blip;  // by weapon number
  ObjectRef not_enough_coinobj;
  ObjectRef loading_panel;
  ObjectRef back_panel;
  ObjectRef upgrade_panel;

  void Awake() override;
  void OnEnable() override;

  void next_weapon_btn_click();
  void next_weapon_btn_click(int weapon);
  void prev_weapon_btn_click();
  // Buys the shown weapon at the price written in `price_label` (an object with a Text).
  void buy_weapon(ObjectRef price_label);
  void upgrade_btn_pressed(int weapon);
  void next_pressed();
  void back_pressed();
  void show_total_coins();
  void activate_weapon();
  void disable_all();
  void set_game_data_values();

  static void Register(Ops<weapon_selection>& ops);

 private:
  void next_weapon_sent(const Arg& arg);
  void show(int weapon, bool on);
  void step_to(int weapon);
  void select(int weapon);
  static void ResetStatics() { is_weapon_selection = false; }
  inline static const bool registered_ = StaticResets::Add(&weapon_selection::ResetStatics);
};

}  // namespace ws
