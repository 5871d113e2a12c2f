/*
 * Reads the levels JSON into a LevelContent and gathers the problems it finds as text. Read takes
 * the sections in a fixed order: a level copies the shared enemy values and the points, ground and
 * cover of its map, so those must be read before the levels. The level number passed along with an
 * error decides its effect: a real number refuses that level, kWholeFile refuses them all, and
 * kNoLevel is merely reported. ErrorsFor, Level and AnyPlayable later work from those lists to
 * tell callers what may be played.
 */
#include "level/LevelContent.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/ContentDir.h"
#include "platform/ContentFile.h"

namespace ws {

namespace {

std::string DefaultLevelContentPath() { return ContentDir() + "/levels.json"; }

using json = nlohmann::json;

// Every number a designer writes is bounded: a typo of a few extra digits is reported instead
// of sizing a table after it or overflowing a float.
constexpr int kMaxLevel = 10000;
constexpr int kMaxWhole = 10000;      // soldiers in a wave or in the one-wave flow
constexpr float kMaxNumber = 1e6f;    // distances, coordinates, tuning values
constexpr float kMaxGround = 10000;   // metres a side
constexpr float kMinBox = 0.01f, kMaxBox = 1000;  // metres along each side of a cover box
constexpr size_t kMaxBoxes = 1000;    // per map: each one is an object in the scene

// This and kNoLevel are passed where a level number is expected; real levels count from 1, so
// neither can be mistaken for one.
constexpr int kWholeFile = 0;
constexpr int kNoLevel = -1;  // an entry that is no playable level: reported, stops nothing

// Reads one JSON document into LevelContent, collecting every problem instead of stopping at
// the first, so a designer sees them all in one run.
class LevelContentReader {
 public:
  // Keeps a reference and fills the content in place, so the content must outlive the reader.
  explicit LevelContentReader(LevelContent& c) : c_(c) {}

  // The text lands in errors whatever the level is; the second list depends on it. Level 3 adds to
  // level_errors and refuses level 3, 0 adds to file_errors, and -1 adds to neither.
  void Error(int level, const std::string& where, const std::string& what) {
    std::string text = level > 0 ? fmt::format("{}: level {}: {}: {}", c_.file, level, where, what)
                                 : fmt::format("{}: {}: {}", c_.file, where, what);
    c_.errors.push_back(text);
    if (level > 0)
      c_.level_errors.emplace_back(level, text);
    else if (level == kWholeFile)
      c_.file_errors.push_back(text);
  }

  void Unreadable(const std::string& why) { Error(kWholeFile, "(file)", why); }

  // Reports names outside the allowed list, so a misspelt optional field does not quietly leave
  // its default in force. The level given here sets the weight: with kWholeFile one stray name
  // refuses the whole file.
  void Fields(const json& obj, std::initializer_list<const char*> allowed, const std::string& where, int level) {
    for (const auto& item : obj.items()) {
      const std::string& k = item.key();  // not a structured binding: clang 14 cannot capture one
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }))
        Error(level, where.empty() ? k : where + "." + k, "unknown field");
    }
  }

  // Each entry of a list with its place ("levels[3]"); one that is no object is an error of `level`.
  template <class Entry>
  void EachObject(const json& list, const char* key, int level, Entry&& entry) {
    // The index is the place in the file and counts skipped entries too, so a message points at
    // the right one.
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = fmt::format("{}[{}]", key, i);
      if (list[i].is_object())
        entry(list[i], at);
      else
        Error(level, at, "must be an object");
    }
  }

  // A number in [lo, hi]; missing fields keep `out` unless required.
  bool Number(const json& obj, const char* key, float& out, const std::string& where, int level, bool required,
              float lo, float hi) {
    // True means that out may be used: either the value was read, or an optional field was absent
    // and out kept what it held. A false return has already been reported.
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
    // Compared as a double before narrowing, so a value such as 1e300 is reported and never
    // reaches the float cast.
    if (v < lo || v > hi) {
      Error(level, at, RangeText(lo, hi, v < lo));
      return false;
    }
    out = static_cast<float>(v);
    return true;
  }

  // The tuning values have only a lower limit that a designer needs to know; the upper one is
  // the general bound, named only when it is crossed.
  static std::string RangeText(double lo, double hi, bool below) {
    // An accuracy of 2 is told both limits, 0 and 1. A health of 0 is told just the lower limit,
    // 1, because its upper one is kMaxNumber; that one is named when the value exceeds it.
    if (hi != kMaxNumber) return fmt::format("must be between {} and {}", lo, hi);
    return below ? fmt::format("must be at least {}", lo) : fmt::format("must be at most {}", hi);
  }

  bool Whole(const json& v, int& out, const std::string& at, int level, int lo, int hi) {
    // The parser keeps 3.0 as a floating number, so it is refused here just as 2.5 is.
    if (!v.is_number_integer()) {
      Error(level, at, "must be a whole number");
      return false;
    }
    // A value past the signed range arrives unsigned: out of range, and never read as signed.
    const bool huge = v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(hi);
    // With hi at 10000, an unsigned value beyond it becomes 10001, which the next test refuses.
    // The message prints v itself, so the designer still sees the number that was written.
    const long long n = huge ? hi + 1LL : v.get<long long>();
    if (n < lo || n > hi) {
      Error(level, at, fmt::format("must be a whole number from {} to {}, not {}", lo, hi, v.dump()));
      return false;
    }
    out = static_cast<int>(n);
    return true;
  }

  // Three bounded numbers [x, y, z].
  bool Position(const json& v, Vector3& out) {
    // Reports nothing itself; the caller words the error. The output is written after all three
    // numbers have passed, so a failure leaves it as it was.
    if (!v.is_array() || v.size() != 3) return false;
    float xyz[3];
    for (int i = 0; i < 3; ++i) {
      if (!v[i].is_number()) return false;
      double d = v[i].get<double>();
      if (d < -kMaxNumber || d > kMaxNumber) return false;
      xyz[i] = static_cast<float>(d);
    }
    out = {xyz[0], xyz[1], xyz[2]};
    return true;
  }

  bool Point(const json& v, PointData& out, const std::string& at, int level) {
    if (!v.is_object()) {
      Error(level, at, "must be an object with \"pos\" and \"yaw\"");
      return false;
    }
    Fields(v, {"pos", "yaw"}, at, level);
    auto pos = v.find("pos");
    if (pos == v.end() || !Position(*pos, out.position)) {
      Error(level, at + ".pos", fmt::format("must be three numbers [x, y, z] from {} to {}", -kMaxNumber, kMaxNumber));
      return false;
    }
    // Cleared first, so a point without a yaw faces 0 whatever the output held before.
    out.yaw = 0;
    return Number(v, "yaw", out.yaw, at, level, false, -360, 360);
  }

  // Serves two blocks. The shared one is required to state each field; a level's own block may
  // state a few, and the rest keep the values already in e.
  void Enemy(const json& v, EnemyData& e, const std::string& at, int level, bool required) {
    if (!v.is_object()) {
      Error(level, at, "must be an object");
      return;
    }
    Fields(v, {"health", "walk_speed", "hearing_range", "shooting_range", "attack_range", "damage",
               "fire_interval", "accuracy", "death_seconds", "corpse_seconds"},
           at, level);
    // The results are ignored on purpose of completeness: a bad field adds its error and keeps its
    // old value, and the remaining fields are still checked.
    Number(v, "health", e.health, at, level, required, 1, kMaxNumber);
    Number(v, "walk_speed", e.walk_speed, at, level, required, 0, kMaxNumber);
    Number(v, "hearing_range", e.hearing_range, at, level, required, 0, kMaxNumber);
    Number(v, "shooting_range", e.shooting_range, at, level, required, 0, kMaxNumber);
    Number(v, "attack_range", e.attack_range, at, level, required, 0, kMaxNumber);
    Number(v, "damage", e.damage, at, level, required, 0, kMaxNumber);
    // Zero is refused here, unlike for the ranges and damage, so the time between shots stays
    // positive.
    Number(v, "fire_interval", e.fire_interval, at, level, required, 0.01f, kMaxNumber);
    Number(v, "accuracy", e.accuracy, at, level, required, 0, 1);
    Number(v, "death_seconds", e.death_seconds, at, level, required, 0, kMaxNumber);
    Number(v, "corpse_seconds", e.corpse_seconds, at, level, required, 0, kMaxNumber);
  }

  void Weapons(const json& root) {
    auto it = root.find("weapons");
    if (it == root.end() || !it->is_array() || it->empty()) {
      Error(kWholeFile, "weapons", "must be a list of at least one gun");
      return;
    }
    EachObject(*it, "weapons", kWholeFile, [this](const json& w, const std::string& at) { Gun(w, at); });
    // Gun 0 is not given by saved gifts: without it a new player has nothing to shoot with.
    if (!c_.weapons.empty() && !c_.weapons[0].owned)
      Error(kWholeFile, "weapons[0].owned", "the first gun must be owned from the start");
  }

  void Gun(const json& w, const std::string& at) {
    Fields(w, {"name", "owned", "damage", "fire_rate", "range"}, at, kWholeFile);
    // Starts from the defaults of WeaponData; a gun that leaves out owned keeps the default for
    // it.
    WeaponData s;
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
    Number(w, "damage", s.damage, at, kWholeFile, true, 0.001f, kMaxNumber);
    Number(w, "fire_rate", s.fire_rate, at, kWholeFile, true, 0.01f, kMaxNumber);
    Number(w, "range", s.range, at, kWholeFile, true, 0.001f, kMaxNumber);
    // Added even when a field was bad, so the check of gun 0 in Weapons still has an entry to look
    // at. The errors above are whole-file ones, so no level is handed out with such a gun.
    c_.weapons.push_back(s);
  }

  void Tutorial(const json& root) {
    auto it = root.find("tutorial");
    if (it == root.end() || !it->is_object()) {
      Error(kWholeFile, "tutorial", "must be an object with \"player\" and \"enemy\" points");
      return;
    }
    Fields(*it, {"player", "enemy"}, "tutorial", kWholeFile);
    // The pointers lead straight into the content, so Point fills it without a copy. Both keys are
    // tried, and a problem with one does not hide a problem with the other.
    for (auto [key, out] : {std::pair{"player", &c_.tutorial_player}, std::pair{"enemy", &c_.tutorial_enemy}}) {
      auto p = it->find(key);
      if (p == it->end())
        Error(kWholeFile, std::string("tutorial.") + key, "missing");
      else
        Point(*p, *out, std::string("tutorial.") + key, kWholeFile);
    }
  }

  // A map is its list of points, or an object with those "points", its "ground" and its
  // "cover" boxes. A bad ground or box is reported and left out; the map still plays.
  void Maps(const json& root) {
    auto it = root.find("maps");
    if (it == root.end() || !it->is_object() || it->empty()) {
      Error(kWholeFile, "maps", "must name at least one map of points");
      return;
    }
    for (auto& [name, entry] : it->items()) {
      std::string at = "maps." + name;
      MapData map;
      // Points at the entry itself for the short form, or at its "points" list for the object
      // form, so the checks below serve both.
      const json* list = &entry;
      if (entry.is_object()) {
        // Reported with kNoLevel: a stray name in a map stops no level, in contrast to one inside
        // a point.
        Fields(entry, {"points", "ground", "cover"}, at, kNoLevel);
        auto p = entry.find("points");
        if (p == entry.end()) {
          Error(kWholeFile, at + ".points", "missing");
          continue;
        }
        list = &*p;
        // From here on the place names the points list, which is why the ground and cover places
        // below are built from the name again.
        at += ".points";
      }
      if (!list->is_array() || list->empty()) {
        Error(kWholeFile, at, "must be a list of at least one point");
        continue;
      }
      for (size_t i = 0; i < list->size(); ++i) {
        PointData p;
        if (Point((*list)[i], p, fmt::format("{}[{}]", at, i), kWholeFile)) map.points.push_back(p);
      }
      // A single bad point drops the whole map. Its error is already recorded against the file, so
      // nothing is added here.
      if (map.points.size() != list->size()) continue;
      // Set before the stated ground is read, because Ground starts from these values: a map that
      // states just a color keeps the computed size.
      map.ground = DefaultGround(map.points);
      if (entry.is_object()) {
        if (auto g = entry.find("ground"); g != entry.end()) Ground(*g, map.ground, "maps." + name + ".ground");
        if (auto c = entry.find("cover"); c != entry.end()) Cover(*c, map.cover, "maps." + name + ".cover");
      }
      maps_.emplace_back(name, std::move(map));
    }
  }

  // Without a stated ground, a square that reaches 10 m past the farthest point.
  static GroundData DefaultGround(const std::vector<PointData>& points) {
    float reach = 0;
    // Height plays no part. Points at x 40 and z -55 give a reach of 55.
    for (auto& p : points) reach = std::max({reach, std::abs(p.position.x), std::abs(p.position.z)});
    GroundData g;
    // A reach of 55 makes a side of 130, which is 65 each way from the middle. The cap takes
    // effect once the reach passes 4990, and beyond that the margin shrinks.
    g.width = g.depth = std::min(2 * reach + 20, kMaxGround);
    return g;
  }

  // [r, g, b] or [r, g, b, a], each from 0 to 1.
  bool ColorValue(const json& obj, const std::string& at, Color& out) {
    auto v = obj.find("color");
    // A missing color counts as success and leaves the default in place; a malformed one is an
    // error.
    if (v == obj.end()) return true;
    bool ok = v->is_array() && (v->size() == 3 || v->size() == 4);
    // Alpha is preset to 1, so a list of three numbers gives an opaque color.
    float rgba[4] = {0, 0, 0, 1};
    for (size_t i = 0; ok && i < v->size(); ++i) {
      ok = (*v)[i].is_number() && (*v)[i].get<double>() >= 0 && (*v)[i].get<double>() <= 1;
      if (ok) rgba[i] = static_cast<float>((*v)[i].get<double>());
    }
    if (!ok) {
      Error(kNoLevel, at + ".color", "must be [r, g, b] or [r, g, b, a], each from 0 to 1");
      return false;
    }
    out = {rgba[0], rgba[1], rgba[2], rgba[3]};
    return true;
  }

  // Three numbers, each in [lo, hi].
  bool Triple(const json& obj, const char* key, Vector3& out, const std::string& at, float lo, float hi) {
    auto v = obj.find(key);
    // Here a missing field fails as well, because a box cannot be placed without its center and
    // size.
    bool ok = v != obj.end() && v->is_array() && v->size() == 3;
    float xyz[3] = {0, 0, 0};
    for (size_t i = 0; ok && i < 3; ++i) {
      ok = (*v)[i].is_number() && (*v)[i].get<double>() >= lo && (*v)[i].get<double>() <= hi;
      if (ok) xyz[i] = static_cast<float>((*v)[i].get<double>());
    }
    if (!ok) {
      Error(kNoLevel, at + "." + key, fmt::format("must be three numbers [x, y, z] from {} to {}", lo, hi));
      return false;
    }
    out = {xyz[0], xyz[1], xyz[2]};
    return true;
  }

  void Ground(const json& v, GroundData& out, const std::string& at) {
    if (!v.is_object()) {
      Error(kNoLevel, at, "must be an object with \"size\" [width, depth] and an optional \"color\"");
      return;
    }
    Fields(v, {"size", "color"}, at, kNoLevel);
    // Works on a copy, so a rejected ground leaves the computed default whole instead of half
    // replaced.
    GroundData g = out;
    auto size = v.find("size");
    if (size != v.end()) {
      // The type tests must stay ahead of the reads: get<double> throws on a text, and && stops
      // before reaching it.
      const bool ok = size->is_array() && size->size() == 2 && (*size)[0].is_number() && (*size)[1].is_number() &&
                      (*size)[0].get<double>() >= 1 && (*size)[0].get<double>() <= kMaxGround &&
                      (*size)[1].get<double>() >= 1 && (*size)[1].get<double>() <= kMaxGround;
      if (!ok) {
        Error(kNoLevel, at + ".size", fmt::format("must be [width, depth], each from 1 to {} metres", kMaxGround));
        return;
      }
      g.width = static_cast<float>((*size)[0].get<double>());
      g.depth = static_cast<float>((*size)[1].get<double>());
    }
    // A bad color also discards a good size, as the copy has not been stored yet.
    if (!ColorValue(v, at, g.color)) return;
    out = g;
  }

  void Cover(const json& v, std::vector<BoxData>& out, const std::string& at) {
    if (!v.is_array()) {
      Error(kNoLevel, at, "must be a list of boxes");
      return;
    }
    // Goes on after reporting: the loop below still reads the boxes up to the limit.
    if (v.size() > kMaxBoxes) {
      Error(kNoLevel, at, fmt::format("holds {} boxes; only the first {} are built", v.size(), kMaxBoxes));
    }
    for (size_t i = 0; i < std::min(v.size(), kMaxBoxes); ++i) {
      const json& b = v[i];
      std::string box_at = fmt::format("{}[{}]", at, i);
      if (!b.is_object()) {
        Error(kNoLevel, box_at, "must be an object with \"center\" and \"size\"");
        continue;
      }
      Fields(b, {"center", "size", "yaw", "color"}, box_at, kNoLevel);
      BoxData box;
      // Each failed check drops this one box and moves on to the next; the box is a fresh local,
      // so nothing half read is kept.
      if (!Triple(b, "center", box.center, box_at, -kMaxNumber, kMaxNumber)) continue;
      if (!Triple(b, "size", box.size, box_at, kMinBox, kMaxBox)) continue;
      if (!Number(b, "yaw", box.yaw, box_at, kNoLevel, false, -360, 360)) continue;
      if (!ColorValue(b, box_at, box.color)) continue;
      out.push_back(box);
    }
  }

  void Levels(const json& root) {
    auto it = root.find("levels");
    if (it == root.end() || !it->is_array() || it->empty()) {
      Error(kWholeFile, "levels", "must be a list of at least one level");
      return;
    }
    // Indexed by level number, with slot 0 unused, hence one slot more than kMaxLevel.
    std::vector<bool> seen(kMaxLevel + 1, false);
    int highest = 0;
    EachObject(*it, "levels", kNoLevel, [&](const json& v, const std::string& at) {
      auto num = v.find("level");
      int n = 0;
      if (num == v.end()) {
        Error(kNoLevel, at + ".level", "missing");
        return;
      }
      // Caught ahead of the range check to give a clearer message than "from 1 to" would.
      if (num->is_number_integer() && *num == 0) {
        Error(kNoLevel, at + ".level", "levels are counted from 1; there is no level 0 to play");
        return;
      }
      // No trustworthy number exists yet, so the error is tied to no level. If the entry leaves a
      // gap, the loop at the end refuses the levels in it.
      if (!Whole(*num, n, at + ".level", kNoLevel, 1, kMaxLevel)) return;
      if (seen[n]) {
        // Tied to the level, so a duplicate refuses it; the data from the first entry stays in the
        // table.
        Error(n, "level", fmt::format("a second entry ({})", at));
        return;
      }
      seen[n] = true;
      highest = std::max(highest, n);
      // Entries may come in any order. The table grows until index n exists, so a level always
      // sits at its own number, and the reference passed on below is taken after the resize.
      if (static_cast<int>(c_.levels.size()) <= n) c_.levels.resize(n + 1);
      Level(v, n, c_.levels[n]);
    });
    // The highest number seen, not how many entries there are.
    c_.level_count = highest;
    for (int n = 1; n <= highest; ++n) {
      if (seen[n]) continue;
      // Finds the end of the gap. With entries 1, 2 and 6, n is 3 and last stops at 5; one report
      // covers 3 to 5 and the loop resumes at 6.
      int last = n;
      while (last < highest && !seen[last + 1]) ++last;
      Missing(n, last, highest);
      n = last;
    }
  }

  // One line for a whole gap, however many numbers it spans (a stray 9000 leaves a long one);
  // every level in it is refused.
  void Missing(int first, int last, int highest) {
    const std::string what = fmt::format("no entry; levels 1 to {} must each have one", highest);
    if (first == last) {
      Error(first, "level", what);
      return;
    }
    std::string text = fmt::format("{}: levels {} to {}: level: {}", c_.file, first, last, what);
    // Written to the lists directly, since calling Error for each level would repeat the line in
    // errors.
    c_.errors.push_back(text);
    for (int n = first; n <= last; ++n) c_.level_errors.emplace_back(n, text);
  }

  void Level(const json& v, int n, LevelData& L) {
    Fields(v, {"level", "map", "band", "waves", "enemies_in_level", "enemy"}, "", n);
    L.number = n;
    // The shared values go in first, so a level's own enemy block changes just the fields it
    // names.
    L.enemy = c_.enemy;
    if (auto e = v.find("enemy"); e != v.end()) Enemy(*e, L.enemy, "enemy", n, false);

    auto m = v.find("map");
    if (m == v.end() || !m->is_string()) {
      Error(n, "map", "must name one of the maps");
    } else {
      L.map = m->get<std::string>();
      // maps_ holds the maps that were read whole, so a broken one is not found here and the level
      // keeps no points.
      auto found = std::find_if(maps_.begin(), maps_.end(), [&](auto& p) { return p.first == L.map; });
      if (found != maps_.end()) {
        L.points = found->second.points;
        L.ground = found->second.ground;
        L.cover = found->second.cover;
      }
      else if (!map_errors_)
        Error(n, "map", fmt::format("no map is named \"{}\"", L.map));
    }

    // Stays false unless the distances pass, which keeps a rejected band out of the level and out
    // of CheckBand.
    bool band_ok = false;
    auto band = v.find("band");
    if (band == v.end() || !band->is_array() || band->size() != 2 || !(*band)[0].is_number() ||
        !(*band)[1].is_number()) {
      Error(n, "band", "must be [inner, outer] distances (outer 0: no outer limit)");
    } else {
      // [10, 0] means 10 or farther, and [20, 15] is refused. A negative outer distance needs no
      // test of its own: inner is at least 0 by then, so it fails as smaller than the inner one.
      const double inner = (*band)[0].get<double>(), outer = (*band)[1].get<double>();
      if (inner < 0)
        Error(n, "band", "the inner distance must be at least 0");
      else if (inner > kMaxNumber || outer > kMaxNumber)
        Error(n, "band", fmt::format("distances must be at most {}", kMaxNumber));
      else if (outer != 0 && outer < inner)
        Error(n, "band", "the outer distance must be 0 or at least the inner one");
      else
        band_ok = true;
      if (band_ok) {
        L.min_dist = static_cast<float>(inner);
        L.max_dist = static_cast<float>(outer);
      }
    }

    auto w = v.find("waves");
    if (w == v.end() || !w->is_array() || w->empty()) {
      // Wave 0 is the one the level opens with (the tutorial enemy stands in for it on a
      // first run), so a level needs at least that entry.
      Error(n, "waves", "must list the enemies of at least one wave (wave 0 opens the level)");
    } else {
      for (size_t i = 0; i < w->size(); ++i) {
        int k = 0;
        // Zero soldiers is accepted. A bad entry is left out and shifts the later ones, but its
        // error refuses the level anyway.
        if (Whole((*w)[i], k, fmt::format("waves[{}]", i), n, 0, kMaxWhole)) L.waves.push_back(k);
      }
    }

    if (auto e = v.find("enemies_in_level"); e != v.end())
      Whole(*e, L.enemies_in_level, "enemies_in_level", n, 0, kMaxWhole);
    else if (!L.waves.empty())
      L.enemies_in_level = L.waves[0];

    // Skipped when the map was not found, as that has its own error and an empty list has nothing
    // to measure.
    if (band_ok && !L.points.empty()) CheckBand(L);
  }

  // The first wave is spawned around the start point the player is given, which may be any
  // point of the map: around every one of them the band must hold at least one other point.
  void CheckBand(const LevelData& L) {
    // Take points at 0, 30 and 100 on a line and a band of 20 to 50. Starts 0 and 30 reach each
    // other at distance 30, but start 100 finds only distances of 70 and 100, so the error names
    // start point 2.
    for (size_t s = 0; s < L.points.size(); ++s) {
      bool any = false;
      for (auto& p : L.points) {
        float d = Vector3::Distance(p.position, L.points[s].position);
        // The same test as in EnemyWaveSystem::PickCandidates; the two must change together, or a
        // level accepted here could lack candidates there.
        if (d >= L.min_dist && (L.max_dist == 0 || d <= L.max_dist)) any = true;
      }
      if (!any) {
        Error(L.number, "band",
              fmt::format("no spawn point of map \"{}\" lies {} to {} from start point {}", L.map, L.min_dist,
                          L.max_dist == 0 ? std::string("any distance") : fmt::format("{}", L.max_dist), s));
        // One failing start point is enough to refuse the level, so the others are not listed.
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
    // Comparing the count before and after tells whether Maps refused something. Ground and cover
    // problems do not raise it, so an unknown map name is still reported in their presence.
    size_t before = c_.file_errors.size();
    Maps(root);
    map_errors_ = c_.file_errors.size() != before;
    Levels(root);
  }

 private:
  LevelContent& c_;
  struct MapData {
    std::vector<PointData> points;
    GroundData ground;
    std::vector<BoxData> cover;
  };
  std::vector<std::pair<std::string, MapData>> maps_;
  bool map_errors_ = false;  // a broken map is reported once, not again by every level using it
};

using LevelContentLoader = ContentLoader<LevelContent, LevelContentReader>;

}  // namespace

LevelContent ParseLevelContent(std::string_view text, const std::string& name) { return LevelContentLoader::Parse(text, name); }
LevelContent LoadLevelContent(const std::string& path) { return LevelContentLoader::Load(path, DefaultLevelContentPath()); }

std::vector<std::string> LevelContent::ErrorsFor(int number) const {
  // Whole-file errors come first and apply to any number asked for, which is how one of them
  // refuses every level.
  std::vector<std::string> out = file_errors;
  for (auto& [n, text] : level_errors)
    if (n == number) out.push_back(text);
  // Numbers inside the range but without an entry were already given an error by Missing.
  if (number < 1 || number > level_count)
    out.push_back(fmt::format("{}: level {}: no entry; the file has levels 1 to {}", file, number, level_count));
  return out;
}

const LevelData* LevelContent::Level(int number) const {
  // This check also guards the index below: a number without errors lies between 1 and level_count
  // and has its slot in the table.
  if (!ErrorsFor(number).empty()) return nullptr;
  // Points into the content's own table, so it must not be kept after the content is destroyed or
  // its levels are changed.
  return &levels[number];
}

bool LevelContent::AnyPlayable() const {
  if (!file_errors.empty()) return false;
  // One slot per level plus the unused slot 0, which the search below steps over. With no levels
  // that search covers nothing and the answer is false.
  std::vector<bool> refused(static_cast<size_t>(level_count) + 1, false);
  for (auto& [n, text] : level_errors)
    if (n >= 1 && n <= level_count) refused[n] = true;
  return std::find(refused.begin() + 1, refused.end(), false) != refused.end();
}

}  // namespace ws
