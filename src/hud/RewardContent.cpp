/*
 * Turns the rewards JSON into a RewardContent, collecting errors instead of stopping at the first
 * bad gift. The loader hands the parsed root to Read, which checks the outer shape and passes each
 * list element to Gift. Gift appends only entries that pass every check, and the lookups at the
 * end work on that accepted list.
 */
#include "hud/RewardContent.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/ContentDir.h"
#include "platform/ContentFile.h"

namespace ws {

namespace {

std::string DefaultRewardContentPath() { return ContentDir() + "/rewards.json"; }

using json = nlohmann::json;

class RewardContentReader : public ContentReader<RewardContent> {
 public:
  using ContentReader::ContentReader;

  void Unreadable(const std::string& why) { Error("(file)", why + "; no level hands out a weapon gift"); }

  void Read(const json& root) {
    if (!root.is_object()) {
      Error("(top)", "must be an object with a \"gifts\" list");
      return;
    }
    for (auto& [k, v] : root.items()) {
      (void)v;
      if (k != "gifts") Error(k, "unknown field");
    }
    auto it = root.find("gifts");
    if (it == root.end()) {
      Error("gifts", "missing");
      return;
    }
    if (!it->is_array()) {
      Error("gifts", "must be a list of {\"level\": n}");
      return;
    }
    for (size_t i = 0; i < it->size(); ++i) Gift((*it)[i], i);
  }

 private:
  void Gift(const json& v, size_t i) {
    const std::string at = fmt::format("gifts[{}]", i);
    if (!v.is_object()) {
      Error(at, "must be an object with \"level\"");
      return;
    }
    // A fault that leaves the level readable only clears ok, so the remaining checks still run and
    // one pass reports them too.
    bool ok = true;
    for (auto& [k, x] : v.items()) {
      (void)x;
      if (k != "level" && k != "crate_seconds") {
        Error(at + "." + k, "unknown field");
        ok = false;
      }
    }
    GiftData g;
    // This is the position in the file, which differs from the position in gifts once an earlier
    // entry has been refused.
    g.entry = i;
    if (!Whole(v, "level", at, 1, kMaxGiftLevel, g.level)) return;
    if (auto s = v.find("crate_seconds"); s != v.end()) {
      // Both ends are allowed: 0 and 10 pass, 10.5 is refused.
      if (!s->is_number() || !(s->get<double>() >= 0 && s->get<double>() <= kMaxCrateSeconds)) {
        Error(at + ".crate_seconds", fmt::format("must be a number of seconds from 0 to {}", kMaxCrateSeconds));
        ok = false;
      } else {
        g.crate_seconds = static_cast<float>(s->get<double>());
      }
    }
    // Only accepted entries are searched, so a refused one does not claim its level: if gifts[0]
    // has level 3 and an unknown field, a sound gifts[1] with level 3 is still taken.
    if (const GiftData* first = c_.GiftOf(g.level)) {
      Error(at + ".level", fmt::format("level {} already has its gift in gifts[{}]", g.level, first->entry));
      return;
    }
    if (ok) c_.gifts.push_back(g);
  }

};

using RewardContentLoader = ContentLoader<RewardContent, RewardContentReader>;

}  // namespace

RewardContent ParseRewardContent(std::string_view text, const std::string& name) { return RewardContentLoader::Parse(text, name); }
RewardContent LoadRewardContent(const std::string& path) { return RewardContentLoader::Load(path, DefaultRewardContentPath()); }

// The pointer leads into the gifts vector, so adding to or removing from it can leave the pointer
// dangling.
const GiftData* RewardContent::GiftOf(int level) const {
  auto it = std::find_if(gifts.begin(), gifts.end(), [level](const GiftData& g) { return g.level == level; });
  return it == gifts.end() ? nullptr : &*it;
}

int RewardContent::HighestGiftLevel() const {
  int n = 0;
  for (auto& g : gifts) n = std::max(n, g.level);
  return n;
}

}  // namespace ws
