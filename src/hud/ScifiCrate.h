#pragma once
// The gift crate: what lies inside is shown when the crate is opened.
#include <vector>

#include "platform/World.h"

namespace ws {

class ScifiCrate : public Behaviour {
 public:
  std::vector<ObjectRef> objs;

  void OnThem();

  static void Register(Ops<ScifiCrate>& ops);
};

}  // namespace ws
