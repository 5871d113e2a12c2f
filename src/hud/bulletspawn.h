#pragma once
// A decoration: while the Space key is held, one falling bullet picture a frame is dropped at
// a random place along the spawner's height.
#include <vector>

#include "platform/World.h"

namespace ws {

class bulletspawn : public Behaviour {
 public:
  std::vector<Template> bullets;  // only the first is dropped

  static constexpr int kSpreadX = 1100;  // x is drawn from [-1100, 1100)

  void Update() override;

};

}  // namespace ws
