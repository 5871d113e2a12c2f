#pragma once
// Every behaviour the game is made of, by the name the console and the trace use: what the
// console's `add` puts on an object, as a scene builder would.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

namespace ws {

// Adds the behaviour named `type` to `o` after `configure` has filled in its fields (false
// from configure adds nothing). Null when no behaviour has that name or configure refused.
Behaviour* AddBehaviourByName(GameObject& o, std::string_view type,
                              const std::function<bool(Behaviour&)>& configure);

// The names AddBehaviourByName knows, in alphabetical order.
std::vector<std::string> BehaviourNames();

}  // namespace ws
