#pragma once
// Holds the catalogue behaviour for scenes that link to it; does nothing itself.
#include "platform/World.h"
#include "promotion/Get_Data_From_Server.h"

namespace ws {

class ServerCalling : public Behaviour {
 public:
  Ref<Get_Data_From_Server> server_script;
  static void Register(Ops<ServerCalling>& ops) { ops.field("server_script", &ServerCalling::server_script); }
};

}  // namespace ws
