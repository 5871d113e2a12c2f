#pragma once
// An analytics hook: it has its place in the scenes and its operations, and records and sends
// nothing.
#include <string>

#include "platform/World.h"

namespace ws {

class level_Start_analytics : public Behaviour {
 public:
  ObjectRef server_script;  // the promotion catalogue's object; nothing reads it
  static void Register(Ops<level_Start_analytics>& ops) {
    ops.field("server_script", &level_Start_analytics::server_script);
  }
};

}  // namespace ws
