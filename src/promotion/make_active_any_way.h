#pragma once
// Keeps one ad element active, switching it back on in every frame something switched it
// off, unless ads have been removed and the remote ad setting is 0 or below.
#include "platform/World.h"

namespace ws {

class make_active_any_way : public Behaviour {
 public:
  ObjectRef gameobject_must_need_active;
  bool to_make_active = true;
  bool can_be_active = false;

  void Start() override;
  void Update() override;

  static void Register(Ops<make_active_any_way>& ops) {
    ops.field("gameobject_must_need_active", &make_active_any_way::gameobject_must_need_active)
        .field("to_make_active", &make_active_any_way::to_make_active)
        .field("can_be_active", &make_active_any_way::can_be_active);
  }
};

}  // namespace ws
