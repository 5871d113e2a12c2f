#include "hud/RewardContent.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/ContentFile.h"

namespace ws {

std::string DefaultRewardContentPath() { return std::string(WAVESTRIKE_CONTENT_DIR) + "/rewards.json"; }

namespace {

using json = nlohmann::json;

class Reader : public ContentReader<RewardContent> {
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
    bool ok = true;
    for (auto& [k, x] : v.items()) {
      (void)x;
      if (k != "level" && k != "crate_seconds") {
        Error(at + "." + k, "unknown field");
        ok = false;
      }
    }
    GiftData g;
    g.entry = i;
    auto level = v.find("level");
    if (level == v.end()) {
      Error(at + ".level", "missing");
      return;
    }
    if (!level->is_number_integer() || level->get<long long>() < 1 || level->get<long long>() > kMaxGiftLevel) {
      Error(at + ".level", fmt::format("must be a whole number from 1 to {}", kMaxGiftLevel));
      return;
    }
    g.level = static_cast<int>(level->get<long long>());
    if (auto s = v.find("crate_seconds"); s != v.end()) {
      if (!s->is_number() || !(s->get<double>() >= 0 && s->get<double>() <= kMaxCrateSeconds)) {
        Error(at + ".crate_seconds", fmt::format("must be a number of seconds from 0 to {}", kMaxCrateSeconds));
        ok = false;
      } else {
        g.crate_seconds = static_cast<float>(s->get<double>());
      }
    }
    if (const GiftData* first = c_.GiftOf(g.level)) {
      Error(at + ".level", fmt::format("level {} already has its gift in gifts[{}]", g.level, first->entry));
      return;
    }
    if (ok) c_.gifts.push_back(g);
  }

};

}  // namespace

const GiftData* RewardContent::GiftOf(int level) const {
  auto it = std::find_if(gifts.begin(), gifts.end(), [level](const GiftData& g) { return g.level == level; });
  return it == gifts.end() ? nullptr : &*it;
}

int RewardContent::HighestGiftLevel() const {
  int n = 0;
  for (auto& g : gifts) n = std::max(n, g.level);
  return n;
}

RewardContent ParseRewardContent(std::string_view text, const std::string& file_name) {
  return ReadContent<RewardContent, Reader>(ParseContentJson(text, file_name));
}

RewardContent LoadRewardContent(const std::string& path) {
  return ReadContent<RewardContent, Reader>(ReadContentJson(path.empty() ? DefaultRewardContentPath() : path));
}

}  // namespace ws
