/*
 * Parses level files and checks both the tables read from them and the wording of each complaint.
 * Most tests take the good document, change one thing in the JSON tree, turn it back into text and
 * parse that, so an error can be traced to the one edit. The comparisons also cover how far an
 * error reaches: one level, the whole file, or just a box of cover. The last two tests load the
 * shipped file instead and check its geometry and how its difficulty grows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "level/LevelContent.h"

namespace ws::test {
namespace {

using json = nlohmann::json;

// Three good levels on one square of points 20 apart.
json GoodDoc() {
  // Point 0 is the origin, with the others 20, 20 and about 28.3 away, so the bands hold points as
  // follows: 10 to 30 all three, 10 with no outer limit all three, 15 to 25 the two near ones.
  // Tests below count on the gaps too: the rifle has no "owned" field, and levels 1 and 2 give no
  // enemies_in_level.
  return json::parse(R"({
    "weapons": [{"name": "pistol", "owned": true, "damage": 10, "fire_rate": 2, "range": 50},
                {"name": "rifle", "damage": 20, "fire_rate": 6, "range": 90}],
    "enemy": {"health": 100, "walk_speed": 2, "hearing_range": 60, "shooting_range": 30, "attack_range": 10,
              "damage": 2, "fire_interval": 1.5, "accuracy": 0.3, "death_seconds": 0.5, "corpse_seconds": 3},
    "tutorial": {"player": {"pos": [0, 0, 0]}, "enemy": {"pos": [0, 0, 10], "yaw": 270}},
    "maps": {"square": [{"pos": [0, 0, 0]}, {"pos": [20, 0, 0], "yaw": 90}, {"pos": [0, 0, 20]}, {"pos": [20, 0, 20]}]},
    "levels": [
      {"level": 1, "map": "square", "band": [10, 30], "waves": [1, 2]},
      {"level": 2, "map": "square", "band": [10, 0], "waves": [2, 3], "enemy": {"health": 150}},
      {"level": 3, "map": "square", "band": [15, 25], "waves": [3, 0, 4], "enemies_in_level": 6}
    ]})");
}

// Looks at levels 1 to 3 alone, the ones GoodDoc defines; a level that an edit adds beyond them
// does not show up in the set.
std::set<int> Refused(const LevelContent& c) {
  std::set<int> out;
  for (int n = 1; n <= 3; ++n)
    if (!c.Level(n)) out.insert(n);
  return out;
}

TEST(LevelContent, GoodFileReadsIntoTheLevelTables) {
  // The second argument is just the name put in front of each error; the text comes from memory,
  // not from a file of that name.
  LevelContent c = ParseLevelContent(GoodDoc().dump(), "test.json");
  // The message after << is evaluated only when the assertion fails, so front() is not called on
  // an empty list.
  ASSERT_TRUE(c.errors.empty()) << c.errors.front();
  EXPECT_EQ(c.level_count, 3);
  ASSERT_EQ(c.weapons.size(), 2u);
  EXPECT_TRUE(c.weapons[0].owned);
  EXPECT_FALSE(c.weapons[1].owned);
  EXPECT_EQ(c.weapons[1].fire_rate, 6);
  EXPECT_EQ(c.tutorial_enemy.position, (Vector3{0, 0, 10}));
  EXPECT_EQ(c.tutorial_enemy.yaw, 270);

  const LevelData* two = c.Level(2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->waves, (std::vector<int>{2, 3}));
  EXPECT_EQ(two->min_dist, 10);
  // The 0 is kept as written; it stands for a band without an outer edge, not for one of no width.
  EXPECT_EQ(two->max_dist, 0);
  EXPECT_EQ(two->points.size(), 4u);
  EXPECT_EQ(two->points[1].yaw, 90);
  EXPECT_EQ(two->enemy.health, 150);    // the level's own soldier
  // Needs the f: the field is a float, and 0.3 as a double is a different value.
  EXPECT_EQ(two->enemy.accuracy, 0.3f);  // the rest from the file's soldier
  EXPECT_EQ(two->enemies_in_level, 2);   // the first wave, unless given
  EXPECT_EQ(c.Level(3)->enemies_in_level, 6);
  EXPECT_EQ(c.Level(4), nullptr);
  // The file itself has no errors here; the line for a level past the end is made when it is asked
  // for.
  EXPECT_EQ(c.ErrorsFor(4), std::vector<std::string>{"test.json: level 4: no entry; the file has levels 1 to 3"});
}

TEST(LevelContent, EveryProblemNamesFileLevelAndFieldAndStopsOnlyWhatItTouches) {
  struct Case {
    const char* name;
    std::function<void(json&)> edit;
    std::string error;
    std::set<int> refused;
  };
  const std::set<int> all{1, 2, 3};
  // Three reaches are covered. A fault in one level's entry refuses that level, even a mere
  // unknown field. An entry numbered 0 or out of bounds, or a stray one far away, is reported but
  // leaves levels 1 to 3 playable. A fault in what the levels share (soldier, guns, map points,
  // tutorial) refuses all three. In the messages "levels[3]" is an index from 0, so the fourth
  // entry, while "level 3" is a level number.
  const Case cases[] = {
      {"a level number without an entry", [](json& d) { d["levels"].erase(1); },
       "test.json: level 2: level: no entry; levels 1 to 3 must each have one", {2}},
      {"an entry 0", [](json& d) { d["levels"].push_back({{"level", 0}, {"map", "square"}}); },
       "test.json: levels[3].level: levels are counted from 1; there is no level 0 to play", {}},
      {"a second entry for a level", [](json& d) { d["levels"].push_back(d["levels"][1]); },
       "test.json: level 2: level: a second entry (levels[3])", {2}},
      {"a level without waves", [](json& d) { d["levels"][2]["waves"] = json::array(); },
       "test.json: level 3: waves: must list the enemies of at least one wave (wave 0 opens the level)", {3}},
      {"a negative wave", [](json& d) { d["levels"][0]["waves"][1] = -1; },
       "test.json: level 1: waves[1]: must be a whole number from 0 to 10000, not -1", {1}},
      {"a level number past the bound", [](json& d) { d["levels"].push_back({{"level", 2147483647}}); },
       "test.json: levels[3].level: must be a whole number from 1 to 10000, not 2147483647", {}},
      {"a level number past every integer type",
       [](json& d) { d["levels"].push_back({{"level", 18446744073709551615ull}}); },
       "test.json: levels[3].level: must be a whole number from 1 to 10000, not 18446744073709551615", {}},
      {"a stray level far past the others: one line for the gap",
       [](json& d) {
         // A copy of level 1's entry, so that its number is the one thing out of place. Renumbered
         // to 10000 it leaves 9996 numbers without an entry, which must still give a single error.
         d["levels"].push_back(d["levels"][0]);
         d["levels"][3]["level"] = 10000;
       },
       "test.json: levels 4 to 9999: level: no entry; levels 1 to 10000 must each have one", {}},
      {"a band too wide for a float", [](json& d) { d["levels"][1]["band"] = {10, 1e300}; },
       "test.json: level 2: band: distances must be at most 1000000", {2}},
      {"a band that holds no spawn point",
       [](json& d) { d["levels"][1]["band"] = {30, 40}; },
       "test.json: level 2: band: no spawn point of map \"square\" lies 30 to 40 from start point 0", {2}},
      {"a band turned round", [](json& d) { d["levels"][0]["band"] = {20, 10}; },
       "test.json: level 1: band: the outer distance must be 0 or at least the inner one", {1}},
      {"an unknown map", [](json& d) { d["levels"][0]["map"] = "moon"; },
       "test.json: level 1: map: no map is named \"moon\"", {1}},
      {"a misspelt field", [](json& d) { d["levels"][0]["wave"] = {1}; },
       "test.json: level 1: wave: unknown field", {1}},
      {"a bad soldier of one level", [](json& d) { d["levels"][1]["enemy"]["health"] = 0; },
       "test.json: level 2: enemy.health: must be at least 1", {2}},
      {"a bad soldier for every level", [](json& d) { d["enemy"]["accuracy"] = 2; },
       "test.json: enemy.accuracy: must be between 0 and 1", all},
      {"a missing soldier field", [](json& d) { d["enemy"].erase("fire_interval"); },
       "test.json: enemy.fire_interval: missing", all},
      {"no gun to start with", [](json& d) { d["weapons"][0]["owned"] = false; },
       "test.json: weapons[0].owned: the first gun must be owned from the start", all},
      {"a point that is no point", [](json& d) { d["maps"]["square"][2]["pos"] = {1, 2}; },
       "test.json: maps.square[2].pos: must be three numbers [x, y, z] from -1000000 to 1000000", all},
      {"a point out in space", [](json& d) { d["maps"]["square"][1]["pos"] = {1e300, 0, 0}; },
       "test.json: maps.square[1].pos: must be three numbers [x, y, z] from -1000000 to 1000000", all},
      {"a soldier too tough for a float", [](json& d) { d["enemy"]["health"] = 1e300; },
       "test.json: enemy.health: must be at most 1000000", all},
      {"no tutorial spot", [](json& d) { d["tutorial"].erase("enemy"); }, "test.json: tutorial.enemy: missing", all},
  };
  for (const Case& c : cases) {
    // A fresh document for each case, so edits do not pile up.
    json doc = GoodDoc();
    c.edit(doc);
    LevelContent content = ParseLevelContent(doc.dump(), "test.json");
    // Searches the list instead of comparing the first entry, and prints the first error on a
    // miss; with the size check below, the expected line must be there and must be alone, with no
    // follow-on errors from the same fault.
    EXPECT_NE(std::find(content.errors.begin(), content.errors.end(), c.error), content.errors.end())
        << c.name << "; first error: " << (content.errors.empty() ? "none" : content.errors.front());
    EXPECT_EQ(content.errors.size(), 1u) << c.name;
    EXPECT_EQ(Refused(content), c.refused) << c.name;
  }
}

TEST(LevelContent, AGapRefusesTheLevelsInItAndOnlyThose) {
  json doc = GoodDoc();
  doc["levels"].push_back(doc["levels"][0]);
  doc["levels"][3]["level"] = 10000;
  LevelContent c = ParseLevelContent(doc.dump(), "test.json");
  // The count is the highest level number, not the number of entries: four entries give 10000
  // here.
  EXPECT_EQ(c.level_count, 10000);
  // Both ends of the gap and a level inside it; the loop after it takes levels on either side.
  for (int n : {4, 5000, 9999}) EXPECT_EQ(c.Level(n), nullptr) << n;
  for (int n : {1, 3, 10000}) EXPECT_NE(c.Level(n), nullptr) << n;
  // An error that covers a range is handed out for any level within it, not just for the first.
  EXPECT_EQ(c.ErrorsFor(9999),
            std::vector<std::string>{"test.json: levels 4 to 9999: level: no entry; levels 1 to 10000 must each have one"});
  EXPECT_TRUE(c.AnyPlayable());

  // The reference matters: the edit has to land in doc, and in all four entries including level
  // 10000.
  for (auto& L : doc["levels"]) L["waves"] = json::array();
  EXPECT_FALSE(ParseLevelContent(doc.dump(), "test.json").AnyPlayable());  // every level refused
  // Starts over, because the loop above emptied the waves; now the missing soldier is the only
  // reason for refusal.
  doc = GoodDoc();
  doc.erase("enemy");
  EXPECT_FALSE(ParseLevelContent(doc.dump(), "test.json").AnyPlayable());  // the whole file refused
}

TEST(LevelContent, UnreadableFilesAreErrorsNotCrashes) {
  LevelContent broken = ParseLevelContent("{\n  \"levels\": [\n", "broken.json");
  ASSERT_EQ(broken.errors.size(), 1u);
  // Matches just the beginning, since what follows is the JSON library's own wording.
  EXPECT_NE(broken.errors[0].find("broken.json: (file): is not valid JSON: parse error at line 3"), std::string::npos)
      << broken.errors[0];
  EXPECT_EQ(broken.Level(1), nullptr);

  // Too large for a double: the parser's own range error is the file's error too.
  LevelContent overflow = ParseLevelContent(R"({"levels": [{"level": 1e400}]})", "overflow.json");
  ASSERT_EQ(overflow.errors.size(), 1u);
  EXPECT_NE(overflow.errors[0].find("overflow.json: (file): "), std::string::npos) << overflow.errors[0];
  EXPECT_NE(overflow.errors[0].find("1e400"), std::string::npos) << overflow.errors[0];

  LevelContent missing = LoadLevelContent("/nonexistent/levels.json");
  // Guards the index below: reading errors[0] of an empty vector would be undefined.
  ASSERT_FALSE(missing.errors.empty());
  EXPECT_EQ(missing.errors[0], "/nonexistent/levels.json: (file): cannot be read");
  EXPECT_EQ(missing.Level(1), nullptr);
}

// A map may be an object of its points, ground and cover. A bad ground or box is named and
// left out; the levels on that map still play with the rest.
TEST(LevelContent, MapGroundAndCoverAreReadAndABadBoxIsOnlyLeftOut) {
  auto with_geometry = [] {
    json doc = GoodDoc();
    // Copied out first, because the assignment below replaces the list it comes from.
    json points = doc["maps"]["square"];
    doc["maps"]["square"] = {{"points", points},
                             {"ground", {{"size", {80, 60}}, {"color", {0.2, 0.5, 0.2}}}},
                             {"cover", json::array({{{"center", {10, 0.5, 10}}, {"size", {2, 1, 1}}, {"yaw", 45},
                                                     {"color", {0.5, 0.4, 0.3, 1}}},
                                                    {{"center", {-5, 1.5, 0}}, {"size", {8, 3, 0.5}}}})}};
    return doc;
  };
  LevelContent good = ParseLevelContent(with_geometry().dump(), "test.json");
  ASSERT_TRUE(good.errors.empty()) << good.errors.front();
  const LevelData* one = good.Level(1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->points.size(), 4u);
  EXPECT_EQ(one->ground.width, 80);
  EXPECT_EQ(one->ground.depth, 60);
  // The file gives three numbers; the alpha that is left out becomes 1.
  EXPECT_EQ(one->ground.color, (Color{0.2f, 0.5f, 0.2f, 1}));
  ASSERT_EQ(one->cover.size(), 2u);
  EXPECT_EQ(one->cover[0].center, (Vector3{10, 0.5f, 10}));
  EXPECT_EQ(one->cover[0].size, (Vector3{2, 1, 1}));
  EXPECT_EQ(one->cover[0].yaw, 45);
  EXPECT_EQ(one->cover[1].color, BoxData{}.color) << "the default colour when none is given";

  // A plain list of points is still a map: no cover, and ground reaching past the points.
  LevelContent plain = ParseLevelContent(GoodDoc().dump(), "test.json");
  EXPECT_TRUE(plain.Level(1)->cover.empty());
  EXPECT_EQ(plain.Level(1)->ground.width, 60) << "10 m past the farthest point, 20 m out";

  struct Case {
    const char* name;
    std::function<void(json&)> edit;
    std::string error;
    // The map starts with two boxes, so 1 means the bad one was dropped and 2 that the fault cost
    // no box.
    size_t boxes;  // cover that is built
    float ground_width;
  };
  // A box with a bad value is left out whole, while a misspelt field is reported and its box kept.
  // Cover of the wrong kind loses both boxes: the braces in that case make an object with a
  // "center" key, not a list. A bad ground size falls back to the width worked out from the
  // points, 60 in place of 80.
  const Case cases[] = {
      {"a box with no size", [](json& m) { m["cover"][0].erase("size"); },
       "test.json: maps.square.cover[0].size: must be three numbers [x, y, z] from 0.01 to 1000", 1, 80},
      {"a flat box", [](json& m) { m["cover"][1]["size"] = {8, 0, 1}; },
       "test.json: maps.square.cover[1].size: must be three numbers [x, y, z] from 0.01 to 1000", 1, 80},
      {"a box out in space", [](json& m) { m["cover"][0]["center"] = {1e300, 0, 0}; },
       "test.json: maps.square.cover[0].center: must be three numbers [x, y, z] from -1000000 to 1000000", 1, 80},
      {"a colour past 1", [](json& m) { m["cover"][0]["color"] = {2, 0, 0}; },
       "test.json: maps.square.cover[0].color: must be [r, g, b] or [r, g, b, a], each from 0 to 1", 1, 80},
      {"a colour of text", [](json& m) { m["cover"][1]["color"] = "red"; },
       "test.json: maps.square.cover[1].color: must be [r, g, b] or [r, g, b, a], each from 0 to 1", 1, 80},
      {"a turn past a full circle", [](json& m) { m["cover"][0]["yaw"] = 720; },
       "test.json: maps.square.cover[0].yaw: must be between -360 and 360", 1, 80},
      {"a box that is no object", [](json& m) { m["cover"][1] = 3; },
       "test.json: maps.square.cover[1]: must be an object with \"center\" and \"size\"", 1, 80},
      {"a misspelt box field", [](json& m) { m["cover"][0]["colour"] = {1, 1, 1}; },
       "test.json: maps.square.cover[0].colour: unknown field", 2, 80},
      {"cover that is no list", [](json& m) { m["cover"] = {{"center", {0, 0, 0}}}; },
       "test.json: maps.square.cover: must be a list of boxes", 0, 80},
      {"a ground too large", [](json& m) { m["ground"]["size"] = {1e9, 10}; },
       "test.json: maps.square.ground.size: must be [width, depth], each from 1 to 10000 metres", 2, 60},
      {"a ground of one number", [](json& m) { m["ground"]["size"] = 50; },
       "test.json: maps.square.ground.size: must be [width, depth], each from 1 to 10000 metres", 2, 60},
      {"a misspelt map field", [](json& m) { m["walls"] = json::array(); },
       "test.json: maps.square.walls: unknown field", 2, 80},
  };
  for (const Case& c : cases) {
    json doc = with_geometry();
    // The edit is given the map alone, unlike in the test of whole files above, where it gets the
    // document.
    c.edit(doc["maps"]["square"]);
    LevelContent content = ParseLevelContent(doc.dump(), "test.json");
    // Compares the whole list, so a second error would fail the case too.
    EXPECT_EQ(content.errors, std::vector<std::string>{c.error}) << c.name;
    EXPECT_TRUE(Refused(content).empty()) << c.name << ": no level is refused for it";
    ASSERT_NE(content.Level(2), nullptr) << c.name;
    // Level 2 stands for the others, as all three levels use this one map.
    EXPECT_EQ(content.Level(2)->cover.size(), c.boxes) << c.name;
    EXPECT_EQ(content.Level(2)->ground.width, c.ground_width) << c.name;
  }

  // Without its points a map is no map, whatever else it holds.
  json doc = with_geometry();
  doc["maps"]["square"].erase("points");
  LevelContent pointless = ParseLevelContent(doc.dump(), "test.json");
  // Checks the first error alone; levels on the map may add their own after it.
  EXPECT_EQ(pointless.errors.front(), "test.json: maps.square.points: missing");
  EXPECT_EQ(Refused(pointless), (std::set<int>{1, 2, 3}));
}

// The shipped cover must not stand on a start or spawn point, and anything tall enough to
// hide a standing soldier stays outside the ring of points, so every spawn can be seen from
// every start (the bot and the tests rely on it; low cover still stops shots at the legs).
TEST(LevelContent, ShippedCoverLeavesThePointsClear) {
  // Without an argument the shipped level file is loaded.
  LevelContent c = LoadLevelContent();
  ASSERT_TRUE(c.errors.empty()) << c.errors.front();
  // Distance on the ground from a spot to a box's footprint, turned as the scene turns it.
  auto gap = [](const BoxData& b, float x, float z) {
    // Takes the offset from the box's centre and turns it back by the box's yaw, which puts the
    // spot in the box's own axes, where the footprint is a plain rectangle.
    Vector3 local = Quaternion::Euler({0, -b.yaw, 0}) * Vector3{x - b.center.x, 0, z - b.center.z};
    // On each axis, how far the spot lies beyond the half size, or 0 if it is within it. For a box
    // 2 wide and 1 deep, a local offset of (4, 4.5) leaves 3 and 4, a gap of 5; a spot inside the
    // footprint gives 0.
    return std::hypot(std::max(std::abs(local.x) - b.size.x / 2, 0.0f),
                      std::max(std::abs(local.z) - b.size.z / 2, 0.0f));
  };
  for (int n = 1; n <= c.level_count; ++n) {
    const LevelData* L = c.Level(n);
    ASSERT_NE(L, nullptr);
    float reach = 0;
    // The radius, around the origin, of the circle that holds all the map's points.
    for (auto& p : L->points) reach = std::max(reach, std::hypot(p.position.x, p.position.z));
    EXPECT_FALSE(L->cover.empty()) << "map " << L->map;
    for (size_t i = 0; i < L->cover.size(); ++i) {
      const BoxData& b = L->cover[i];
      for (auto& p : L->points)
        EXPECT_GT(gap(b, p.position.x, p.position.z), 0.5f) << "map " << L->map << " cover " << i << " on a point";
      // Compares the height of the box's top: a box 1 high centred at 0.5 reaches 1 and counts as
      // tall, one 0.8 high standing on the ground does not.
      if (b.center.y + b.size.y / 2 > 0.85f) {
        // A straight line between two points of a circle stays inside it, so a tall box wholly
        // outside the circle cannot cut the view from any point to any other. The gap is taken
        // from the origin to the nearest part of the box, not to its centre.
        EXPECT_GT(gap(b, 0, 0), reach) << "map " << L->map << " tall cover " << i << " inside the points";
      }
      // Tests the centre of the box, so a box near the edge may still reach over it.
      EXPECT_TRUE(std::abs(b.center.x) < L->ground.width / 2 && std::abs(b.center.z) < L->ground.depth / 2)
          << "map " << L->map << " cover " << i << " off the ground";
    }
  }
}

TEST(LevelContent, ShippedLevelsAllPlayAndGetHarder) {
  LevelContent c = LoadLevelContent();
  ASSERT_TRUE(c.errors.empty()) << c.errors.front();
  ASSERT_GE(c.level_count, 30);
  // Starting from 0 lets level 1 pass the comparisons without a special case.
  int previous_total = 0, first_total = 0;
  size_t previous_waves = 0;
  for (int n = 1; n <= c.level_count; ++n) {
    const LevelData* L = c.Level(n);
    ASSERT_NE(L, nullptr) << "level " << n;
    int total = 0;
    for (int w : L->waves) total += w;
    // Equal totals are allowed, so neighbouring levels may be alike. That alone would accept a
    // flat row of levels, which is why the last check compares the two ends: with 3 soldiers in
    // level 1, the last level needs at least 31.
    EXPECT_GE(total, previous_total) << "level " << n << " has fewer soldiers than the one before";
    EXPECT_GE(L->waves.size(), previous_waves) << "level " << n << " has fewer waves than the one before";
    if (n == 1) first_total = total;
    previous_total = total;
    previous_waves = L->waves.size();
  }
  EXPECT_GT(previous_total, 10 * first_total) << "the last level should be far harder than the first";
}

}  // namespace
}  // namespace ws::test
