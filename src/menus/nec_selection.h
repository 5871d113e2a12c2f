#pragma once
// The coin-pack store: five coin packs and ad removal, sold for real money. The game itself
// buys nothing here; each button asks the purchase component on the ads object, and the coins
// arrive in the saves when a purchase goes through.
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class nec_selection : public Behaviour {
 public:
  std::vector<int> coins_count;
  std::vector<std::string> buy_prices;
  std::vector<Ref<Text>> pack_coins_text_fields;
  std::vector<Ref<Text>> pack_price_text_fields;
  ObjectRef prev_panel;
  ObjectRef ads_obj;

  void OnEnable() override;
  void Start() override;

  void buy_coins_pack_one() { buy_coins_pack(1, "pack one"); }
  void buy_coins_pack_two() { buy_coins_pack(2, "pack two"); }
  void buy_coins_pack_three() { buy_coins_pack(3, "pack three"); }
  void buy_coins_pack_fourth() { buy_coins_pack(4, "pack fourth"); }
  void buy_coins_pack_fifth() { buy_coins_pack(5, "pack fifth"); }
  void remove_ads();
  void assign_values();
  void set_prev_panel(ObjectRef panel);
  void ok_pressed();

  static void Register(Ops<nec_selection>& ops);

 private:
  void buy_coins_pack(int pack, const char* log_line);
  GameObject* ads();
};

}  // namespace ws
