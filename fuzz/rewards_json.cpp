// Feeds any bytes to the rewards loader as if they were content/rewards.json. Beyond not
// crashing, the loader must keep its promises to the level scene: every error names the file,
// a kept gift has a level the gift list can be sized for and a crate time in bounds, and no
// level has two gifts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "hud/RewardContent.h"

namespace {

constexpr const char* kFile = "rewards.json";

[[noreturn]] void Broken(const char* what, int level) {
  std::fprintf(stderr, "rewards_json: %s (level %d)\n", what, level);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto content = ws::ParseRewardContent(text, kFile);

  const std::string prefix = std::string(kFile) + ": ";
  for (const auto& e : content.errors)
    if (e.compare(0, prefix.size(), prefix) != 0) Broken("an error does not name the file", 0);

  std::set<int> seen;
  for (const auto& g : content.gifts) {
    if (g.level < 1 || g.level > ws::kMaxGiftLevel) Broken("a gift level outside the bounds", g.level);
    if (!(g.crate_seconds >= 0 && g.crate_seconds <= ws::kMaxCrateSeconds)) Broken("a crate time outside the bounds", g.level);
    if (!seen.insert(g.level).second) Broken("a level with two gifts", g.level);
    if (content.GiftOf(g.level) != &g) Broken("the lookup finds another gift", g.level);
  }
  if (content.HighestGiftLevel() > ws::kMaxGiftLevel) Broken("the gift list would grow past its bound", 0);
  for (int n : {0, -1, ws::kMaxGiftLevel + 1})
    if (content.GiftOf(n)) Broken("a gift for a level that cannot have one", n);
  return 0;
}
