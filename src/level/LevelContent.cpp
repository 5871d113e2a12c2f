#include "level/LevelContent.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

#ifndef WAVESTRIKE_CONTENT_DIR
#define WAVESTRIKE_CONTENT_DIR "content"
#endif

namespace ws {

namespace {

using json = nlohmann::json;
constexpr float kInf = std::numeric_limits<float>::infinity();

constexpr int kWholeFile = 0;
constexpr int kNoLevel = -1;  // an entry that is no playable level: reported, stops nothing

// Reads one JSON document into LevelContent, collecting every problem instead of stopping at
// the first, so a designer sees them all in one run.
class Reader {
 public:
  explicit Reader(LevelContent& c) : c_(c) {}

  void Error(int level, const std::string& where, const std::string& what) {
    std::string text = level > 0 ? fmt::format("{}: level {}: {}: {}", c_.file, level, where, what)
                                 : fmt::format("{}: {}: {}", c_.file, where, what);
    c_.errors.push_back(text);
    if (level > 0)
      c_.level_errors.emplace_back(level, text);
    else if (level == kWholeFile)
      c_.file_errors.push_back(text);
  }

  void Fields(const json& obj, std::initializer_list<const char*> allowed, const std::string& where, int level) {
    for (const auto& item : obj.items()) {
      const std::string& k = item.key();  // not a structured binding: clang 14 cannot capture one
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }))
        Error(level, where.empty() ? k : where + "." + k, "unknown field");
    }
  }

  // A number in [lo, hi]; missing fields keep `out` unless required.
  bool Number(const json& obj, const char* key, float& out, const std::string& where, int level, bool required,
              float lo, float hi) {
    std::string at = where.empty() ? key : where + "." + key;
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) Error(level, at, "missing");
      return !required;
    }
    if (!it->is_number()) {
      Error(level, at, "must be a number");
      return false;
    }
    auto v = it->get<double>();
    if (v < lo || v > hi) {
      Error(level, at, hi == kInf ? fmt::format("must be at least {}", lo)
                                  : fmt::format("must be between {} and {}", lo, hi));
      return false;
    }
    out = static_cast<float>(v);
    return true;
  }

  bool Whole(const json& v, int& out, const std::string& at, int level, int lo) {
    if (!v.is_number_integer()) {
      Error(level, at, "must be a whole number");
      return false;
    }
    auto n = v.get<long long>();
    if (n < lo || n > std::numeric_limits<int>::max()) {
      Error(level, at, fmt::format("must be a whole number of at least {}", lo));
      return false;
    }
    out = static_cast<int>(n);
    return true;
  }

  bool Point(const json& v, PointSpec& out, const std::string& at, int level) {
    if (!v.is_object()) {
      Error(level, at, "must be an object with \"pos\" and \"yaw\"");
      return false;
    }
    Fields(v, {"pos", "yaw"}, at, level);
    auto pos = v.find("pos");
    if (pos == v.end() || !pos->is_array() || pos->size() != 3 ||
        !std::all_of(pos->begin(), pos->end(), [](const json& x) { return x.is_number(); })) {
      Error(level, at + ".pos", "must be three numbers [x, y, z]");
      return false;
    }
    out.position = {(*pos)[0].get<float>(), (*pos)[1].get<float>(), (*pos)[2].get<float>()};
    out.yaw = 0;
    return Number(v, "yaw", out.yaw, at, level, false, -360, 360);
  }

  void Enemy(const json& v, EnemySpec& e, const std::string& at, int level, bool required) {
    if (!v.is_object()) {
      Error(level, at, "must be an object");
      return;
    }
    Fields(v, {"health", "walk_speed", "hearing_range", "shooting_range", "attack_range", "damage",
               "fire_interval", "accuracy", "death_seconds", "corpse_seconds"},
           at, level);
    Number(v, "health", e.health, at, level, required, 1, kInf);
    Number(v, "walk_speed", e.walk_speed, at, level, required, 0, kInf);
    Number(v, "hearing_range", e.hearing_range, at, level, required, 0, kInf);
    Number(v, "shooting_range", e.shooting_range, at, level, required, 0, kInf);
    Number(v, "attack_range", e.attack_range, at, level, required, 0, kInf);
    Number(v, "damage", e.damage, at, level, required, 0, kInf);
    Number(v, "fire_interval", e.fire_interval, at, level, required, 0.01f, kInf);
    Number(v, "accuracy", e.accuracy, at, level, required, 0, 1);
    Number(v, "death_seconds", e.death_seconds, at, level, required, 0, kInf);
    Number(v, "corpse_seconds", e.corpse_seconds, at, level, required, 0, kInf);
  }

  void Weapons(const json& root) {
    auto it = root.find("weapons");
    if (it == root.end() || !it->is_array() || it->empty()) {
      Error(kWholeFile, "weapons", "must be a list of at least one gun");
      return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const json& w = (*it)[i];
      std::string at = fmt::format("weapons[{}]", i);
      if (!w.is_object()) {
        Error(kWholeFile, at, "must be an object");
        continue;
      }
      Fields(w, {"name", "owned", "damage", "fire_rate", "range"}, at, kWholeFile);
      WeaponSpec s;
      if (auto n = w.find("name"); n != w.end() && n->is_string())
        s.name = n->get<std::string>();
      else
        Error(kWholeFile, at + ".name", "must be a text");
      if (auto o = w.find("owned"); o != w.end()) {
        if (o->is_boolean())
          s.owned = o->get<bool>();
        else
          Error(kWholeFile, at + ".owned", "must be true or false");
      }
      Number(w, "damage", s.damage, at, kWholeFile, true, 0.001f, kInf);
      Number(w, "fire_rate", s.fire_rate, at, kWholeFile, true, 0.01f, kInf);
      Number(w, "range", s.range, at, kWholeFile, true, 0.001f, kInf);
      c_.weapons.push_back(s);
    }
    // Gun 0 is not given by saved gifts: without it a new player has nothing to shoot with.
    if (!c_.weapons.empty() && !c_.weapons[0].owned)
      Error(kWholeFile, "weapons[0].owned", "the first gun must be owned from the start");
  }

  void Tutorial(const json& root) {
    auto it = root.find("tutorial");
    if (it == root.end() || !it->is_object()) {
      Error(kWholeFile, "tutorial", "must be an object with \"player\" and \"enemy\" points");
      return;
    }
    Fields(*it, {"player", "enemy"}, "tutorial", kWholeFile);
    for (auto [key, out] : {std::pair{"player", &c_.tutorial_player}, std::pair{"enemy", &c_.tutorial_enemy}}) {
      auto p = it->find(key);
      if (p == it->end())
        Error(kWholeFile, std::string("tutorial.") + key, "missing");
      else
        Point(*p, *out, std::string("tutorial.") + key, kWholeFile);
    }
  }

  void Maps(const json& root) {
    auto it = root.find("maps");
    if (it == root.end() || !it->is_object() || it->empty()) {
      Error(kWholeFile, "maps", "must name at least one map of points");
      return;
    }
    for (auto& [name, list] : it->items()) {
      std::string at = "maps." + name;
      if (!list.is_array() || list.empty()) {
        Error(kWholeFile, at, "must be a list of at least one point");
        continue;
      }
      std::vector<PointSpec> points;
      for (size_t i = 0; i < list.size(); ++i) {
        PointSpec p;
        if (Point(list[i], p, fmt::format("{}[{}]", at, i), kWholeFile)) points.push_back(p);
      }
      if (points.size() == list.size()) maps_.emplace_back(name, std::move(points));
    }
  }

  void Levels(const json& root) {
    auto it = root.find("levels");
    if (it == root.end() || !it->is_array() || it->empty()) {
      Error(kWholeFile, "levels", "must be a list of at least one level");
      return;
    }
    std::set<int> seen;
    int highest = 0;
    for (size_t i = 0; i < it->size(); ++i) {
      const json& v = (*it)[i];
      std::string at = fmt::format("levels[{}]", i);
      if (!v.is_object()) {
        Error(kNoLevel, at, "must be an object");
        continue;
      }
      auto num = v.find("level");
      int n = 0;
      if (num == v.end()) {
        Error(kNoLevel, at + ".level", "missing");
        continue;
      }
      if (!Whole(*num, n, at + ".level", kNoLevel, 0)) continue;
      if (n == 0) {
        Error(kNoLevel, at + ".level", "levels are counted from 1; there is no level 0 to play");
        continue;
      }
      if (!seen.insert(n).second) {
        Error(n, "level", fmt::format("a second entry ({})", at));
        continue;
      }
      highest = std::max(highest, n);
      if (static_cast<int>(c_.levels.size()) <= n) c_.levels.resize(n + 1);
      Level(v, n, c_.levels[n]);
    }
    c_.level_count = highest;
    for (int n = 1; n <= highest; ++n)
      if (!seen.count(n)) Error(n, "level", fmt::format("no entry; levels 1 to {} must each have one", highest));
  }

  void Level(const json& v, int n, LevelSpec& L) {
    Fields(v, {"level", "map", "band", "waves", "enemies_in_level", "enemy"}, "", n);
    L.number = n;
    L.enemy = c_.enemy;
    if (auto e = v.find("enemy"); e != v.end()) Enemy(*e, L.enemy, "enemy", n, false);

    auto m = v.find("map");
    if (m == v.end() || !m->is_string()) {
      Error(n, "map", "must name one of the maps");
    } else {
      L.map = m->get<std::string>();
      auto found = std::find_if(maps_.begin(), maps_.end(), [&](auto& p) { return p.first == L.map; });
      if (found != maps_.end())
        L.points = found->second;
      else if (!map_errors_)
        Error(n, "map", fmt::format("no map is named \"{}\"", L.map));
    }

    bool band_ok = false;
    auto band = v.find("band");
    if (band == v.end() || !band->is_array() || band->size() != 2 || !(*band)[0].is_number() ||
        !(*band)[1].is_number()) {
      Error(n, "band", "must be [inner, outer] distances (outer 0: no outer limit)");
    } else {
      L.min_dist = (*band)[0].get<float>();
      L.max_dist = (*band)[1].get<float>();
      if (L.min_dist < 0)
        Error(n, "band", "the inner distance must be at least 0");
      else if (L.max_dist != 0 && L.max_dist < L.min_dist)
        Error(n, "band", "the outer distance must be 0 or at least the inner one");
      else
        band_ok = true;
    }

    auto w = v.find("waves");
    if (w == v.end() || !w->is_array() || w->empty()) {
      // Wave 0 is the one the level opens with (the tutorial enemy stands in for it on a
      // first run), so a level needs at least that entry.
      Error(n, "waves", "must list the enemies of at least one wave (wave 0 opens the level)");
    } else {
      for (size_t i = 0; i < w->size(); ++i) {
        int k = 0;
        if (Whole((*w)[i], k, fmt::format("waves[{}]", i), n, 0)) L.waves.push_back(k);
      }
    }

    if (auto e = v.find("enemies_in_level"); e != v.end())
      Whole(*e, L.enemies_in_level, "enemies_in_level", n, 0);
    else if (!L.waves.empty())
      L.enemies_in_level = L.waves[0];

    if (band_ok && !L.points.empty()) CheckBand(L);
  }

  // The first wave is spawned around the start point the player is given, which may be any
  // point of the map: around every one of them the band must hold at least one other point.
  void CheckBand(const LevelSpec& L) {
    for (size_t s = 0; s < L.points.size(); ++s) {
      bool any = false;
      for (auto& p : L.points) {
        float d = Vector3::Distance(p.position, L.points[s].position);
        if (d >= L.min_dist && (L.max_dist == 0 || d <= L.max_dist)) any = true;
      }
      if (!any) {
        Error(L.number, "band",
              fmt::format("no spawn point of map \"{}\" lies {} to {} from start point {}", L.map, L.min_dist,
                          L.max_dist == 0 ? std::string("any distance") : fmt::format("{}", L.max_dist), s));
        return;
      }
    }
  }

  void Read(const json& root) {
    if (!root.is_object()) {
      Error(kWholeFile, "(top)", "must be an object");
      return;
    }
    Fields(root, {"weapons", "enemy", "tutorial", "maps", "levels"}, "", kWholeFile);
    Weapons(root);
    if (auto e = root.find("enemy"); e != root.end())
      Enemy(*e, c_.enemy, "enemy", kWholeFile, true);
    else
      Error(kWholeFile, "enemy", "missing");
    Tutorial(root);
    size_t before = c_.file_errors.size();
    Maps(root);
    map_errors_ = c_.file_errors.size() != before;
    Levels(root);
  }

 private:
  LevelContent& c_;
  std::vector<std::pair<std::string, std::vector<PointSpec>>> maps_;
  bool map_errors_ = false;  // a broken map is reported once, not again by every level using it
};

}  // namespace

std::vector<std::string> LevelContent::ErrorsFor(int number) const {
  std::vector<std::string> out = file_errors;
  for (auto& [n, text] : level_errors)
    if (n == number) out.push_back(text);
  if (number < 1 || number > level_count)
    out.push_back(fmt::format("{}: level {}: no entry; the file has levels 1 to {}", file, number, level_count));
  return out;
}

const LevelSpec* LevelContent::Level(int number) const {
  if (!ErrorsFor(number).empty()) return nullptr;
  return &levels[number];
}

std::string DefaultLevelContentPath() { return std::string(WAVESTRIKE_CONTENT_DIR) + "/levels.json"; }

LevelContent ParseLevelContent(std::string_view text, const std::string& file_name) {
  LevelContent c;
  c.file = file_name;
  Reader r(c);
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    // The library's message carries the line and column.
    std::string what = e.what();
    auto pos = what.find("parse error");
    r.Error(kWholeFile, "(file)", pos == std::string::npos ? what : what.substr(pos));
    return c;
  }
  r.Read(root);
  return c;
}

LevelContent LoadLevelContent(const std::string& path) {
  std::string file = path.empty() ? DefaultLevelContentPath() : path;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    LevelContent c;
    c.file = file;
    Reader(c).Error(kWholeFile, "(file)", "cannot be read");
    return c;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return ParseLevelContent(s.str(), file);
}

const LevelContent& LevelContentSource::Get(Log& log) {
  if (!content_) content_ = LoadLevelContent(path);
  if (!logged_) {
    logged_ = true;
    for (auto& e : content_->errors) log.Error(e);
  }
  return *content_;
}

}  // namespace ws
