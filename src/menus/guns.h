#pragma once
// One weapon's ownership overlay in the shop: the price and buy button while it is locked,
// the owned look once it is bought. Weapon 1 is always owned.
#include <string>

#include "platform/World.h"

namespace ws {

class guns : public Behaviour {
 public:
  int this_weapon_no = 1;
  ObjectRef locked_obj;
  ObjectRef unlocked_obj;
  int max_upgrade_limit = 5;
  std::string weapon_string;

  void Awake() override;
  void OnEnable() override;

  static void Register(Ops<guns>& ops);
};

}  // namespace ws
