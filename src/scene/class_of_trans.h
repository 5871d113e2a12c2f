#pragma once
// A list of places (object transforms) set in the scene, read by whatever needs them; it does nothing itself.
#include <vector>

#include "platform/World.h"

namespace ws {

class class_of_trans : public Behaviour {
 public:
  std::vector<ObjectRef> trasn;  // the places, as the objects that carry them

  static void Register(Ops<class_of_trans>& ops) {
    ops.field("trasn", &class_of_trans::trasn);
  }
};

}  // namespace ws
