#include "hud/RewardContent.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/ContentDir.h"
#include "platform/Log.h"

namespace ws {

namespace {

using json = nlohmann::json;

class Reader {
 public:
  explicit Reader(RewardContent& c) : c_(c) {}

  void Error(const std::string& where, const std::string& what) {
    c_.errors.push_back(fmt::format("{}: {}: {}", c_.file, where, what));
  }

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

  RewardContent& c_;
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

std::string DefaultRewardContentPath() { return ContentDir() + "/rewards.json"; }

RewardContent ParseRewardContent(std::string_view text, const std::string& file_name) {
  RewardContent c;
  c.file = file_name;
  Reader r(c);
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    // A syntax error, or a number too large for a double: the message says which, with where.
    std::string what = e.what();
    auto pos = what.find("parse error");
    r.Error("(file)", pos == std::string::npos ? what : what.substr(pos));
    return c;
  }
  r.Read(root);
  return c;
}

RewardContent LoadRewardContent(const std::string& path) {
  std::string file = path.empty() ? DefaultRewardContentPath() : path;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    RewardContent c;
    c.file = file;
    Reader(c).Error("(file)", "cannot be read; no level hands out a weapon gift");
    return c;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return ParseRewardContent(s.str(), file);
}

const RewardContent& RewardContentSource::Get(Log& log) {
  if (!content_) content_ = LoadRewardContent(path);
  if (!logged_) {
    logged_ = true;
    for (auto& e : content_->errors) log.Error(e);
  }
  return *content_;
}

}  // namespace ws
