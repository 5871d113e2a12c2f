#pragma once

namespace ws {

class World;

// Colliders, ray casts and rigid bodies of one world.
class Physics {
 public:
  // Moves the rigid bodies by one frame of game time.
  void Step(World&, double /*dt*/) {}
};

}  // namespace ws
