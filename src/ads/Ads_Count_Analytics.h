#pragma once
// An analytics hook: it has its place in the scenes and its operations, and records and sends
// nothing.
#include <string>

#include "platform/World.h"

namespace ws {

class Ads_Count_Analytics : public Behaviour {
 public:
  ObjectRef server_script;  // the promotion catalogue's object; nothing reads it
  void Push_Ad_Data(const std::string&) {}
  static void Register(Ops<Ads_Count_Analytics>& ops) {
    ops.add("Push_Ad_Data", &Ads_Count_Analytics::Push_Ad_Data);
    ops.field("server_script", &Ads_Count_Analytics::server_script);
  }
};

}  // namespace ws
