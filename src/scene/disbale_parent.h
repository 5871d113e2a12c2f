#pragma once
// The same as remove_parent, under the name older scenes use.
#include "platform/World.h"

namespace ws {

class disbale_parent : public Behaviour {
 public:
  void Start() override;
};

}  // namespace ws
