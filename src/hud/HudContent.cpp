/*
 * Reads HUD settings from JSON into a HudContent: the medic kit's healing, the jet's figures and
 * the countdowns of single levels. Read checks the top object and then takes the sections in turn,
 * testing each number against a range. A rejected number is reported and its default stays, so one
 * mistake does not cost the other values. Countdowns go into a table indexed by level, which
 * HudContent::Countdown reads back later.
 */
#include "hud/HudContent.h"

#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/ContentDir.h"
#include "platform/ContentFile.h"

namespace ws {

namespace {

std::string DefaultHudContentPath() { return ContentDir() + "/hud.json"; }

using json = nlohmann::json;

// A level number also sets the size of the countdown table, so this cap limits its growth to 1001
// slots.
constexpr int kHighestLevel = 1000;
constexpr float kLongestCountdown = 24 * 60 * 60;

class HudContentReader : public ContentReader<HudContent> {
 public:
  using ContentReader::ContentReader;

  void Unreadable(const std::string& why) { Error("(file)", why + "; the defaults are used"); }

  // A number in [lo, hi] into `out`; a missing one keeps the default unless required.
  bool Number(const json& obj, const char* key, float& out, const std::string& where, float lo, float hi,
              bool required = false) {
    std::string at = where + "." + key;
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) Error(at, "missing");
      // A missing optional value counts as success with the default left in place; a missing
      // required one is a failure.
      return !required;
    }
    if (!it->is_number()) {
      Error(at, "must be a number");
      return false;
    }
    double v = it->get<double>();
    // Written as a negated test so that NaN, for which both comparisons are false, is rejected
    // too.
    if (!(v >= lo && v <= hi)) {
      Error(at, fmt::format("must be between {} and {}", lo, hi));
      return false;
    }
    out = static_cast<float>(v);
    return true;
  }

  void MedicKit(const json& root) {
    const json* m = Section(root, "medic_kit");
    if (!m) return;
    Fields(*m, {"heal"}, "medic_kit");
    Number(*m, "heal", c_.medic_kit_heal, "medic_kit", 1, 100);
  }

  void Jet(const json& root) {
    const json* j = Section(root, "jet");
    if (!j) return;
    Fields(*j, {"speed", "strike_radius", "strike_damage", "seconds"}, "jet");
    Number(*j, "speed", c_.jet.speed, "jet", 0.1f, 1000);
    Number(*j, "strike_radius", c_.jet.strike_radius, "jet", 0, 1000);
    Number(*j, "strike_damage", c_.jet.strike_damage, "jet", 0, 1e6f);
    Number(*j, "seconds", c_.jet.seconds, "jet", 0.1f, 60);
  }

  void Countdowns(const json& root) {
    auto it = root.find("countdowns");
    if (it == root.end()) return;
    if (!it->is_array()) {
      Error("countdowns", "must be a list of {\"level\", \"seconds\"} entries");
      return;
    }
    for (size_t i = 0; i < it->size(); ++i) Countdown((*it)[i], fmt::format("countdowns[{}]", i));
  }

  // One level's clock; a broken entry is dropped whole, so that level plays without a limit.
  void Countdown(const json& v, const std::string& at) {
    if (!v.is_object()) {
      Error(at, "must be an object with \"level\" and \"seconds\"");
      return;
    }
    Fields(v, {"level", "seconds"}, at);
    // Both values are read into locals first, so a broken entry neither grows the table nor leaves
    // half a record in it.
    int level = 0;
    if (!Whole(v, "level", at, 1, kHighestLevel, level)) return;
    float seconds = 0;
    if (!Number(v, "seconds", seconds, at, 1, kLongestCountdown, true)) return;
    auto& table = c_.countdown_seconds;
    // Levels index the table directly, so level 5 needs six slots; skipped levels are filled with
    // 0, meaning no countdown.
    if (static_cast<int>(table.size()) <= level) table.resize(level + 1, 0);
    // Accepted times are at least 1 second, so a slot above 0 is already taken and the first entry
    // for a level wins.
    if (table[level] > 0) {
      Error(at + ".level", fmt::format("level {} already has a countdown; this entry is ignored", level));
      return;
    }
    table[level] = seconds;
  }

  void Read(const json& root) {
    if (!root.is_object()) {
      Error("(top)", "must be an object");
      return;
    }
    Fields(root, {"medic_kit", "jet", "countdowns"}, "");
    MedicKit(root);
    Jet(root);
    Countdowns(root);
  }
};

using HudContentLoader = ContentLoader<HudContent, HudContentReader>;

}  // namespace

HudContent ParseHudContent(std::string_view text, const std::string& name) { return HudContentLoader::Parse(text, name); }
HudContent LoadHudContent(const std::string& path) { return HudContentLoader::Load(path, DefaultHudContentPath()); }

float HudContent::Countdown(int level) const {
  // Levels outside the table have no countdown, like unfilled slots inside it: with six slots,
  // level 6 and level -1 both give 0.
  if (level < 0 || level >= static_cast<int>(countdown_seconds.size())) return 0;
  return countdown_seconds[level];
}

}  // namespace ws
