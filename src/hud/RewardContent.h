#pragma once
// The level-end rewards a designer edits (content/rewards.json): which levels hand out a
// weapon gift. The gift of level n is always weapon n; a level without an entry gives none.
// Every problem is reported with the file, the entry and the field; a refused entry leaves
// the others standing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ContentSource.h"

namespace ws {

struct GiftData {
  int level = 0;              // and so the weapon
  float crate_seconds = 1.0f;  // how long the closed crate shows before it opens
  size_t entry = 0;           // index in the file's list, for messages
};

struct RewardContent {
  std::string file;
  std::vector<GiftData> gifts;      // in file order, one per level at most
  std::vector<std::string> errors;  // every problem found, in file order

  const GiftData* GiftOf(int level) const;
  int HighestGiftLevel() const;  // 0 without gifts
};

inline constexpr int kMaxGiftLevel = 999;
inline constexpr float kMaxCrateSeconds = 10.0f;

RewardContent ParseRewardContent(std::string_view text, const std::string& file_name);
RewardContent LoadRewardContent(const std::string& path = {});

// The rewards a world plays with: read once on first use (the default file when `path` is
// empty) unless a test hands in its own; every error is logged once.
using RewardContentSource = ContentSource<RewardContent, LoadRewardContent>;

}  // namespace ws
