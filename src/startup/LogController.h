#pragma once
// The debug-log switch for the whole run, taken from the scene's choice whenever a
// LogController object is created, and the test switch that cuts off the promotion server.
#include "platform/Statics.h"
#include "platform/World.h"

namespace ws {

class LogController : public Behaviour {
 public:
  bool allow_logs = true;
  bool make_domain_down = false;

  inline static bool can_show_logs = false;
  inline static bool server_down = false;

  void Awake() override;

  static void ResetStatics();
  static void Register(Ops<LogController>& ops) {
    ops.field("allow_logs", &LogController::allow_logs)
        .field("make_domain_down", &LogController::make_domain_down)
        .staticField("can_show_logs", &LogController::can_show_logs)
        .staticField("server_down", &LogController::server_down);
  }

 private:
  inline static const bool registered_ = StaticResets::Add(&LogController::ResetStatics);
};

}  // namespace ws
