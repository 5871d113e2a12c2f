#pragma once
// A weapon's clip-size level shown as a row of blips, with the price of the next level.
#include <string>
#include <vector>

#include "platform/World.h"

namespace ws {

class Text;

class clip_size_controller : public Behaviour {
 public:
  int weapon_number = 1;
  int initial_value = 1;
  int final_value = 3;
  Ref<Text> upgrade_price_text;
  ObjectRef upgrade_btn;
  std::vector<ObjectRef> blips;     // by level; entry 0 is not used
  std::vector<int> upgrade_prices;  // entry k: the price of reaching level k
  std::string weapon_name;          // the weapon number in decimal

  void Awake() override;
  void OnEnable() override;

  static void Register(Ops<clip_size_controller>& ops);

 private:
  std::string key() const;
};

}  // namespace ws
