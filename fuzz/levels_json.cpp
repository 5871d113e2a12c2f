// Feeds any bytes to the level table loader as if they were content/levels.json. Beyond not
// crashing, the loader must keep its promises to the game: a level is playable exactly when
// no error names it, a playable level has what the level scene needs, every error names the
// file, and numbers outside the table never play.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "level/LevelContent.h"

namespace {

constexpr const char* kFile = "levels.json";

[[noreturn]] void Broken(const char* what, int level) {
  std::fprintf(stderr, "levels_json: %s (level %d)\n", what, level);
  std::abort();
}

// What the level scene takes for granted about a level it is handed.
void CheckPlayable(const auto& level, int n) {
  if (level.number != n) Broken("the level carries another number", n);
  if (level.waves.empty()) Broken("a playable level has no wave", n);
  if (level.points.empty()) Broken("a playable level has no point to start or spawn at", n);
  if (!(level.min_dist >= 0) || !(level.max_dist == 0 || level.max_dist >= level.min_dist))
    Broken("a playable level has a band that holds no distance", n);
  // The scene builds the map from these: sizes must be real, positive and bounded.
  if (!(level.ground.width >= 1 && level.ground.width <= 10000 && level.ground.depth >= 1 &&
        level.ground.depth <= 10000))
    Broken("a playable level has a ground of no size or an endless one", n);
  if (level.cover.size() > 1000) Broken("a map builds more cover than the bound", n);
  for (const auto& b : level.cover)
    if (!(b.size.x > 0 && b.size.y > 0 && b.size.z > 0 && b.size.x <= 1000 && b.size.y <= 1000 &&
          b.size.z <= 1000) ||
        !(b.center.x == b.center.x && b.center.y == b.center.y && b.center.z == b.center.z))
      Broken("a playable level has a cover box of no size, an endless one or no place", n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto content = ws::ParseLevelContent(text, kFile);

  const std::string prefix = std::string(kFile) + ": ";
  for (const auto& e : content.errors)
    if (e.compare(0, prefix.size(), prefix) != 0) Broken("an error does not name the file", 0);
  if (content.level_count == 0 && content.errors.empty()) Broken("no level to play and no error saying why", 0);

  for (int n = 1; n <= content.level_count; ++n) {
    const auto* level = content.Level(n);
    if ((level != nullptr) == !content.ErrorsFor(n).empty()) Broken("playable and unplayable disagree", n);
    if (level) CheckPlayable(*level, n);
  }
  const int past_end = content.level_count < INT_MAX ? content.level_count + 1 : INT_MAX;
  for (int n : {INT_MIN, -1, 0, past_end, INT_MAX})
    if (content.Level(n) != nullptr || content.ErrorsFor(n).empty()) Broken("a level outside the table plays", n);
  return 0;
}
