#pragma once
// One upgrade bar of the upgrade panel: the saved level of one stat of one weapon as a bar,
// the price of the next level, and the buy button that pays for it.
#include <string>
#include <vector>

#include "platform/World.h"

namespace ws {

class Image;
class Text;

class inventory : public Behaviour {
 public:
  std::string inventory_name;  // "clipsize", "damage" or "zoom"
  int weapon_number = 1;
  int initial_value = 1;
  int final_value = 3;
  Ref<Text> upgrade_price_text;
  ObjectRef upgrade_btn;
  ObjectRef not_enough_coinobj;
  Ref<Image> bar_image;
  std::vector<int> upgrade_prices;  // entry k: the price of reaching level k
  std::string weapon_name;          // the saved key of this stat
  int next_invent_no = 0;

  void Awake() override;
  void OnEnable() override;

  void upgrade_pressed();
  void fill_bar();
  void show_total_coins();
  void set_player_prefs();

  static void Register(Ops<inventory>& ops);

 private:
  void refuse(const std::string& why);
};

}  // namespace ws
