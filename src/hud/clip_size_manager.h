#pragma once
// The row of bullet icons of the held gun's clip. The first icon is the scene's own; the
// others show how many rounds the clip holds.
#include <vector>

#include "platform/World.h"

namespace ws {

class clip_size_manager : public Behaviour {
 public:
  std::vector<ObjectRef> bullets;
  ObjectRef fired_bullet_anim;
  int last_time_bullets = 0;

  void Start() override;
  void set_bullet_active(int numbers);

  static void Register(Ops<clip_size_manager>& ops) {
    ops.add("set_bullet_active", &clip_size_manager::set_bullet_active);
    ops.field("bullets", &clip_size_manager::bullets)
        .field("fired_bullet_anim", &clip_size_manager::fired_bullet_anim)
        .field("last_time_bullets", &clip_size_manager::last_time_bullets);
  }
};

}  // namespace ws
