#include "startup/LogController.h"

namespace ws {

void LogController::ResetStatics() {
  can_show_logs = false;
  server_down = false;
}

void LogController::Awake() {
  can_show_logs = allow_logs;
  server_down = make_domain_down;
}

// Built at start-up so that the class-wide fields can be read before any LogController exists.
static const bool kLogControllerFieldsListed = (OpTableOf<LogController>(), true);

}  // namespace ws
