#pragma once
// How well a bot plays: how far its aim strays, how long it takes to react to a new target and
// how it walks while it fights. The defaults are the sharp-shooting bot that stands still.
#include <cstdint>
#include <string>

namespace ws {

struct BotSkill {
  float aim_error = 0;         // degrees: each frame's aim strays up to this far from the target
  long reaction_frames = 0;    // frames from a new target to the first press of fire
  std::string walk = "stand";  // "stand", "strafe" (side to side) or "advance" (toward the target)
  uint64_t seed = 1;           // the bot's own draws; the world's random stream is left alone
  long air_strike_frame = -1;  // the level's frame (from its start) when it calls an air strike; -1: never

  bool IsDefault() const { return aim_error == 0 && reaction_frames == 0 && walk == "stand" && air_strike_frame < 0; }
};

}  // namespace ws
