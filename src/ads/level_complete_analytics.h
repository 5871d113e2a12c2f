#pragma once
// An analytics hook: it has its place in the scenes and its operations, and records and sends
// nothing.
#include <string>

#include "platform/World.h"

namespace ws {

class level_complete_analytics : public Behaviour {
 public:
  ObjectRef server_script;  // the promotion catalogue's object; nothing reads it
  void push_level_complete_data(int) {}
  static void Register(Ops<level_complete_analytics>& ops) {
    ops.add("push_level_complete_data", &level_complete_analytics::push_level_complete_data);
    ops.field("server_script", &level_complete_analytics::server_script);
  }
};

}  // namespace ws
