#pragma once
// The chosen gun's upgrade levels, carried from the weapon panel into the level. The chosen
// gun's number itself is saved, not held here.
#include "menus/Singleton.h"
#include "platform/World.h"

namespace ws {

class game_data : public Behaviour, public Singleton<game_data> {
 public:
  int ist_clip_size = 1;
  int ist_damage = 1;
  int zoom = 1;

  int get_ist_weapon_no();
  void set_ist_weapon_no(int weapon_number);

  static void Register(Ops<game_data>& ops);
};

}  // namespace ws
