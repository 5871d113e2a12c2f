#pragma once

namespace ws {

// The application and device service.
class Application {
 public:
};

}  // namespace ws
