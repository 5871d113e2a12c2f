#pragma once
// An analytics hook: it has its place in the scenes and its operations, and records and sends
// nothing.
#include <string>

#include "platform/World.h"

namespace ws {

class Level_Fail_Analytics : public Behaviour {
 public:
  ObjectRef server_script;  // the promotion catalogue's object; nothing reads it
  static void Register(Ops<Level_Fail_Analytics>& ops) {
    ops.field("server_script", &Level_Fail_Analytics::server_script);
  }
};

}  // namespace ws
