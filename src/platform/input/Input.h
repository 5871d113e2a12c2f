#pragma once

namespace ws {

// Input state for one world: fed by the runner, a script or a test.
class Input {
 public:
};

}  // namespace ws
