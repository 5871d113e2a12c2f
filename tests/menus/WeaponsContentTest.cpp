/*
 * Checks how the weapon shop's content is read from JSON and how upgrade levels turn into damage
 * and zoom. Parsing gives back a usable content object together with its list of errors, so a
 * faulty text is judged twice: by the message it leaves and by what remains on sale. Weapon 1 is
 * present even when the text cannot be read at all, and the tests lean on that when they
 * dereference it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "menus/WeaponsContent.h"

namespace ws::test {
namespace {

// Looks for the exact message anywhere in the list, so a case passes even if its text raises
// further errors besides the one it names.
bool HasError(const WeaponsContent& c, const std::string& text) {
  for (auto& e : c.errors)
    if (e == text) return true;
  return false;
}

std::string Errors(const WeaponsContent& c) {
  std::string all;
  for (auto& e : c.errors) all += e + "\n";
  return all;
}

TEST(WeaponsContent, TheShippedFileLoadsCleanWithEveryBarPricedToItsTop) {
  WeaponsContent c = LoadWeaponsContent();
  EXPECT_TRUE(c.errors.empty()) << Errors(c);
  ASSERT_GE(c.Count(), 3);
  // An empty price means the weapon is not for sale. That is normal for weapon 1, but for the
  // others it is how a bad or missing price shows up.
  EXPECT_FALSE(c.Weapon(1)->price) << "weapon 1 is owned, not sold";
  for (auto& w : c.weapons) {
    if (w.number > 1) { EXPECT_TRUE(w.price) << w.number; }
    EXPECT_EQ(w.upgrades.size(), 3u) << w.number;
    // Prices are indexed by level, starting at level 0, so a bar that ends at level 3 needs four
    // entries. Longer lists are accepted.
    for (auto& u : w.upgrades) EXPECT_GE(u.prices.size(), static_cast<size_t>(u.final) + 1) << w.number << u.stat;
  }
}

TEST(WeaponsContent, EachProblemNamesFileWeaponAndFieldAndDropsOnlyWhatItTouches) {
  // A sound second weapon, reused by the cases that need a neighbour to survive the fault or an
  // entry to be duplicated.
  const std::string good2 = R"({"weapon": 2, "name": "B", "price": 50})";
  struct Case {
    const char* name;
    std::string text;
    // Null when the message is not compared in full; the case's own check then tests just its
    // beginning.
    const char* error;
    std::function<void(const WeaponsContent&)> check;
  } cases[] = {
      {"price list too short",
       R"({"weapons": [{"weapon": 1, "name": "A", "upgrades": {"damage": {"final": 3, "prices": [0, 0, 5]}, "zoom": {"prices": [0, 0, 1, 2]}}}, )" + good2 + "]}",
       "w.json: weapon 1.upgrades.damage.prices: has 3 entries; levels up to 3 need 4",
       [](const WeaponsContent& c) {
         // The damage bar goes up to level 3 but lists three prices, one short of the four needed,
         // so this bar alone is dropped while zoom and weapon 2 stay.
         EXPECT_FALSE(c.Weapon(1)->Upgrade("damage"));
         EXPECT_TRUE(c.Weapon(1)->Upgrade("zoom")) << "the other bar stays";
         EXPECT_EQ(c.Weapon(2)->price, 50);
       }},
      {"negative price", R"({"weapons": [{"weapon": 1, "name": "A"}, {"weapon": 2, "name": "B", "price": -5}]})",
       "w.json: weapon 2.price: must be a whole number from 0 to 10000000",
       [](const WeaponsContent& c) {
         // The weapon keeps its entry and number; losing the price takes it off sale without
         // shifting the others.
         ASSERT_EQ(c.Count(), 2);
         EXPECT_FALSE(c.Weapon(2)->price) << "off sale";
       }},
      {"price as text", R"({"weapons": [{"weapon": 1, "name": "A"}, {"weapon": 2, "name": "B", "price": "50"}]})",
       "w.json: weapon 2.price: must be a whole number from 0 to 10000000",
       [](const WeaponsContent& c) { EXPECT_FALSE(c.Weapon(2)->price); }},
      {"huge price", R"({"weapons": [{"weapon": 1, "name": "A"}, {"weapon": 2, "name": "B", "price": 18446744073709551615}]})",
       "w.json: weapon 2.price: must be a whole number from 0 to 10000000",
       [](const WeaponsContent& c) { EXPECT_FALSE(c.Weapon(2)->price); }},
      {"missing price", R"({"weapons": [{"weapon": 1, "name": "A"}, {"weapon": 2, "name": "B"}]})",
       "w.json: weapon 2.price: missing; the weapon is not on sale",
       [](const WeaponsContent& c) { EXPECT_FALSE(c.Weapon(2)->price); }},
      {"a gap in the numbers", R"({"weapons": [{"weapon": 1, "name": "A"}, {"weapon": 3, "name": "C", "price": 7}]})",
       "w.json: weapon 2: no entry; weapons 1 to 3 must each have one; it is not on sale",
       [](const WeaponsContent& c) {
         // The count follows the highest number, not the number of entries: entries 1 and 3 give
         // three weapons, with an unpriced one filling place 2.
         ASSERT_EQ(c.Count(), 3);
         EXPECT_FALSE(c.Weapon(2)->price);
         EXPECT_EQ(c.Weapon(3)->price, 7) << "weapon 3 keeps its place";
       }},
      {"a second entry", "{\"weapons\": [{\"weapon\": 1, \"name\": \"A\"}, " + good2 + ", {\"weapon\": 2, \"price\": 1}]}",
       "w.json: weapon 2: a second entry (weapons[2]) is ignored",
       [](const WeaponsContent& c) { EXPECT_EQ(c.Weapon(2)->price, 50); }},
      {"final below initial", R"({"weapons": [{"weapon": 1, "name": "A", "upgrades": {"zoom": {"initial": 3, "final": 2, "prices": [0, 0, 0]}}}]})",
       "w.json: weapon 1.upgrades.zoom.final: must be at least the initial level 3",
       [](const WeaponsContent& c) { EXPECT_TRUE(c.Weapon(1)->upgrades.empty()); }},
      {"a level past a full bar", R"({"weapons": [{"weapon": 1, "name": "A", "upgrades": {"zoom": {"final": 6, "prices": [0, 0, 0, 0, 0, 0, 0]}}}]})",
       "w.json: weapon 1.upgrades.zoom.final: must be a whole number from 1 to 5",
       [](const WeaponsContent& c) { EXPECT_TRUE(c.Weapon(1)->upgrades.empty()); }},
      {"unknown stat", R"({"weapons": [{"weapon": 1, "name": "A", "upgrades": {"speed": {}}}]})",
       "w.json: weapon 1.upgrades.speed: unknown field", [](const WeaponsContent&) {}},
      {"weapon number out of range", R"({"weapons": [{"weapon": 1, "name": "A"}, {"weapon": 51, "name": "Z", "price": 1}]})",
       "w.json: weapons[1].weapon: must be a whole number from 1 to 50",
       [](const WeaponsContent& c) { EXPECT_EQ(c.Count(), 1); }},
      {"broken zoom table", R"({"effects": {"zoomed_field_of_view": [20, 10]}, "weapons": [{"weapon": 1, "name": "A"}]})",
       "w.json: effects.zoomed_field_of_view: must list 6 views, one per level 0 to 5",
       [](const WeaponsContent& c) { EXPECT_EQ(c.zoomed_field_of_view.size(), 6u) << "the defaults stay"; }},
      {"not an object", "[1, 2, 3]", "w.json: (top): must be an object",
       [](const WeaponsContent& c) { EXPECT_EQ(c.Count(), 1) << "weapon 1 is always there"; }},
      {"not json", "{\"weapons\": [", nullptr,
       [](const WeaponsContent& c) {
         // ASSERT stops this lambda before errors[0] is read from an empty list; it does not end
         // the surrounding loop.
         ASSERT_FALSE(c.errors.empty());
         EXPECT_EQ(c.errors[0].rfind("w.json: (file): is not valid JSON: parse error", 0), 0u) << c.errors[0];
         ASSERT_EQ(c.Count(), 1) << "weapon 1 is always there";
         EXPECT_FALSE(c.Weapon(1)->price);
       }},
      {"a number beyond a double", R"({"weapons": [{"weapon": 1e400}]})", nullptr,
       [](const WeaponsContent& c) {
         // 1e400 is valid JSON grammar but exceeds the range of a double, so the fault is reported
         // against the file and not against a weapon field.
         ASSERT_FALSE(c.errors.empty());
         EXPECT_EQ(c.errors[0].rfind("w.json: (file): ", 0), 0u) << c.errors[0];
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case uses the same source name, which is why the expected messages all begin with
    // w.json.
    WeaponsContent w = ParseWeaponsContent(c.text, "w.json");
    if (c.error) {
      EXPECT_TRUE(HasError(w, c.error)) << Errors(w);
    }
    c.check(w);
  }
}

TEST(WeaponsContent, UpgradeLevelsScaleDamageAndNarrowTheZoom) {
  WeaponsContent c = ParseWeaponsContent(
      R"({"effects": {"damage_per_level": 0.5, "zoomed_field_of_view": [30, 30, 20, 10, 5, 2]}, "weapons": [{"weapon": 1, "name": "A"}]})",
      "w.json");
  ASSERT_TRUE(c.errors.empty()) << Errors(c);
  EXPECT_FLOAT_EQ(c.Damage(20, 1), 20);
  // Each level above the first adds half of the base damage: 20 * (1 + 0.5 * 2) = 40 at level 3.
  EXPECT_FLOAT_EQ(c.Damage(20, 3), 40);
  EXPECT_FLOAT_EQ(c.Damage(20, 0), 20) << "a level never written counts as the first";
  EXPECT_FLOAT_EQ(c.ZoomedFieldOfView(2), 20);
  // Levels outside the table are held to its ends: 9 reads the entry for level 5, which is 2, and
  // -1 reads the first, which is 30.
  EXPECT_FLOAT_EQ(c.ZoomedFieldOfView(9), 2);
  EXPECT_FLOAT_EQ(c.ZoomedFieldOfView(-1), 30);
}

// A file that cannot be read is no fatal error: the result is still usable, with a single weapon
// and a single message that names the path.
TEST(WeaponsContent, AMissingFileLeavesWeaponOneAndSaysSo) {
  WeaponsContent c = LoadWeaponsContent("/nonexistent/weapons.json");
  ASSERT_EQ(c.errors.size(), 1u);
  EXPECT_EQ(c.errors[0], "/nonexistent/weapons.json: (file): cannot be read; the shop shows weapon 1 only");
  EXPECT_EQ(c.Count(), 1);
}

}  // namespace
}  // namespace ws::test
