/*
 * Keeps the reset functions in a function-local list, so Add works during static initialization in
 * any order.
 */
#include "platform/Statics.h"

#include <vector>

namespace ws {

static std::vector<void (*)()>& resets() {
  static std::vector<void (*)()> r;
  return r;
}

bool StaticResets::Add(void (*reset)()) {
  resets().push_back(reset);
  return true;
}

void StaticResets::RunAll() {
  for (auto* r : resets()) r();
}

}  // namespace ws
