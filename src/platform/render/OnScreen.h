#pragma once
// Whether anyone sees this world: the window loop marks it before its first frame. Behaviours
// that only move looks (a gun's kick, a soldier's stride) switch themselves off when they
// start in a world nobody sees, so headless runs pay nothing for them per frame.
#include "platform/World.h"

namespace ws {

struct OnScreen {};

inline void MarkOnScreen(World& world) {
  if (!world.FindService<OnScreen>()) world.set_service(std::make_shared<OnScreen>());
}
inline bool IsOnScreen(const World& world) { return world.FindService<OnScreen>() != nullptr; }

}  // namespace ws
