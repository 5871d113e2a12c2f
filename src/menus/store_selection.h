#pragma once
// The item store: tabs of medic kit, air strike and armour packs bought for coins. It sits in
// the menu and in the level; in a level, being shown is what keeps the game frozen. When the
// coins do not cover a pack, the coin-pack store opens over it and comes back to it.
#include <vector>

#include "platform/World.h"

namespace ws {

class store_selection : public Behaviour {
 public:
  ObjectRef nec_panel;
  ObjectRef loading_panel;
  bool is_game_play = false;
  int total_coins = 0;
  int total_medi_pack = 0;
  int total_air_strike_pack = 0;
  std::vector<ObjectRef> highlight_btn;
  std::vector<ObjectRef> active_panel;
  std::vector<ObjectRef> highlight_panel;
  ObjectRef prev_panel;
  ObjectRef prev_panel_for_header;
  int active_panel_no = 0;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  void buy_medic_pack(ObjectRef button);
  void buy_air_strike_pack(ObjectRef button);
  void buy_armour_pack(ObjectRef button);
  void panel_active_click(int tab);
  void button_active_click(int item);
  void play_btn_pressed();
  void back_pressed();
  void set_prev_panel(ObjectRef panel);
  void prev_panel_rec(ObjectRef panel);
  void get_count_of_items();
  void Hide_Banner() {}

  static void Register(Ops<store_selection>& ops);

 private:
  void show_opening_tab();
  void buy_items(ObjectRef button, const char* item, const char* key, int& cached);
  void open_coin_store();
};

}  // namespace ws
