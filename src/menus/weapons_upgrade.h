#pragma once
// The upgrade panel: one weapon's upgrade view (its stat bars) at a time, the weapon the
// selection panel asked for through `GameManager::weapon_upgrade_no`.
#include <vector>

#include "platform/Statics.h"
#include "platform/World.h"

namespace ws {

class weapons_upgrade : public Behaviour {
 public:
  int current_weapon = 0;
  inline static bool is_weapon_selection = false;
  std::vector<ObjectRef> guns;  // the upgrade view of each weapon, by weapon number
  ObjectRef weapons_selection_panel;

  void OnEnable() override;

  void activate_weapon(int num);
  void disable_all();
  void show_total_coins();
  void back_pressed();

  static void Register(Ops<weapons_upgrade>& ops);

 private:
  static void ResetStatics() { is_weapon_selection = false; }
  inline static const bool registered_ = StaticResets::Add(&weapons_upgrade::ResetStatics);
};

}  // namespace ws
