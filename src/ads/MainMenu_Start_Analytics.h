#pragma once
// An analytics hook: it has its place in the scenes and its operations, and records and sends
// nothing.
#include <string>

#include "platform/World.h"

namespace ws {

class MainMenu_Start_Analytics : public Behaviour {
 public:
};

}  // namespace ws
