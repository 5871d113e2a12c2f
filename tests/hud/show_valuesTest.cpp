/*
 * Checks labels that show one saved count each, chosen by their type. Counts are written to the
 * saved settings first, then a label is built and shows its text on waking. Later changes to the
 * settings reach a label through ShowAll, which finds active labels only, or when it is enabled
 * again. The star total is the sum of the digits at positions 1 to 30 of three saved strings.
 */
#include <gtest/gtest.h>

#include "hud/show_values.h"
#include "startup/LogController.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

struct Labels {
  World world;
  // Built the way a scene is: the label wakes once its fields are set.
  show_values* Add(value_type type, bool active = true) {
    world.BeginBuild();
    auto& o = world.CreateObject("Label");
    o.SetActive(active);
    auto& label = o.AddComponent<Text>();
    auto& v = o.AddComponent<show_values>();
    v.type = type;
    v.text = label;
    world.EndBuild();
    return &v;
  }
  std::string Shown(show_values* v) { return v->text->text; }
};

TEST(show_values, EachTypeShowsItsSavedCount) {
  Labels l;
  auto& prefs = l.world.prefs();
  prefs.SetInt(keys::kTotalCoins, 340);
  prefs.SetInt(keys::kMedicPackCount, 3);
  prefs.SetInt(keys::kAirStrikeCount, 7);
  std::string stars = keys::defaults::kStars;
  // Only positions 1 and 30 add to the total, 3 + 2 = 5; the nines placed at 31 and 0 would make
  // it 23 if they were counted.
  stars[1] = '3';
  stars[30] = '2';
  stars[31] = '9';  // past the counted positions
  stars[0] = '9';   // before them
  prefs.SetString(keys::kStarsValue1, stars);
  prefs.SetString(keys::kStarsValue2, keys::defaults::kStars);
  prefs.SetString(keys::kStarsValue3, keys::defaults::kStars);
  auto* coins = l.Add(value_type::coins);
  auto* star = l.Add(value_type::stars);
  auto* medic = l.Add(value_type::medic);
  auto* air = l.Add(value_type::airstrike);
  EXPECT_EQ(l.Shown(coins), "340");
  EXPECT_EQ(l.Shown(star), "5");
  EXPECT_EQ(l.Shown(medic), "3");
  EXPECT_EQ(l.Shown(air), "7");
  EXPECT_EQ(coins->coins_count, 340);
  // A coins label loads the medic and air strike counts too, though it shows only its own.
  EXPECT_EQ(coins->medic, 3);
  EXPECT_EQ(coins->airstrike, 7);

  prefs.SetInt(keys::kTotalCoins, 12);
  prefs.SetInt(keys::kAirStrikeCount, 0);
  show_values::ShowAll(l.world);
  EXPECT_EQ(l.Shown(coins), "12");
  EXPECT_EQ(l.Shown(air), "0");
}

TEST(show_values, StarTotals) {
  struct Case {
    const char* name;
    std::vector<std::string> strings;  // stars_value1..3; fewer: the rest absent
    int total;
  };
  const std::string zeros = keys::defaults::kStars;
  // A non-digit counts as -1 and a missing position as nothing. Thirty nines in three strings give
  // 3 * 270 = 810, and "1" adds nothing because its only character is at position 0. In the last
  // case two non-digits and 28 nines give 252 - 2 = 250, and the final nine falls on position 31.
  const Case cases[] = {
      {"three default strings", {zeros, zeros, zeros}, 0},
      {"absent keys", {}, 0},
      {"a letter counts minus one", {"0a" + zeros.substr(2), zeros, zeros}, -1},
      {"thirty nines in each", {"0" + std::string(30, '9'), "x" + std::string(40, '9'), "09" + std::string(29, '9')}, 810},
      {"a damaged save two characters long", {"05", zeros, zeros}, 5},
      {"an empty string", {"", "1", "012"}, 3},
      // Positions are characters: a two-byte letter is one non-digit and shifts nothing.
      {"a letter outside ASCII at position 1", {"0\u00e9" + std::string(29, '9'), zeros, zeros}, 260},
      {"a letter outside ASCII at position 0", {"\u00e9" + std::string(30, '9'), zeros, zeros}, 270},
      {"a four-byte character and a stray byte", {"0\U0001F600\xff" + std::string(28, '9') + "9", zeros, zeros}, 250},
  };
  for (const Case& c : cases) {
    Labels l;
    const char* keys[] = {keys::kStarsValue1, keys::kStarsValue2, keys::kStarsValue3};
    for (size_t i = 0; i < c.strings.size(); ++i) l.world.prefs().SetString(keys[i], c.strings[i]);
    auto* stars = l.Add(value_type::stars);
    // The label has already counted once on waking, so the same total here shows that counting
    // again does not add to the first result.
    EXPECT_EQ(stars->cal_stars(), c.total) << c.name;
    EXPECT_EQ(stars->total_str, c.total) << c.name;
    EXPECT_EQ(l.Shown(stars), std::to_string(c.total)) << c.name;
  }
}

TEST(show_values, ShowsAgainWhenStartedAndEnabledAndComplainsWithoutAType) {
  Labels l;
  auto* coins = l.Add(value_type::coins, false);
  l.world.prefs().SetInt(keys::kTotalCoins, 5);
  show_values::ShowAll(l.world);  // an inactive label is not found
  EXPECT_EQ(l.Shown(coins), "");
  coins->gameObject().SetActive(true);  // created and enabled now
  EXPECT_EQ(l.Shown(coins), "5");
  l.world.prefs().SetInt(keys::kTotalCoins, 6);
  // This label has already started, so enabling it again is what brings in the new 6.
  coins->gameObject().SetActive(false);
  coins->gameObject().SetActive(true);
  EXPECT_EQ(l.Shown(coins), "6");

  // The message about the type is expected even with this switch off.
  LogController::can_show_logs = false;
  auto* odd = l.Add(static_cast<value_type>(7));
  // Set after the label woke, so that any text written by show() would be noticed.
  odd->text->text = "as placed";
  odd->show();
  EXPECT_EQ(l.Shown(odd), "as placed");
  EXPECT_TRUE(l.world.log().Contains(LogLevel::Debug, "select your type"));
}

}  // namespace
}  // namespace ws::test
