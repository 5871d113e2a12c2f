#pragma once
// Lifts its object out of its parent when it starts, keeping its place in the world: parts
// built under a moving object that must stay behind.
#include "platform/World.h"

namespace ws {

class remove_parent : public Behaviour {
 public:
  void Start() override;
};

// What remove_parent and disbale_parent both do.
void DetachKeepingWorldPlace(GameObject& o);

}  // namespace ws
