/*
 * Checks how the gift list is read from JSON, first with the shipped file and then with texts that
 * break one rule or several. A bad entry is dropped with an error that names its place, and the
 * good entries around it are kept. A file that cannot be read or parsed gives an empty list and a
 * single error.
 */
#include <gtest/gtest.h>

#include "hud/RewardContent.h"

namespace ws::test {
namespace {

TEST(RewardContent, TheShippedFileGivesGiftsOnlyToWeaponsThatExist) {
  RewardContent c = LoadRewardContent();
  // front() on an empty list would be undefined, but gtest evaluates the streamed message only
  // when the check fails, and then there is an error to print.
  EXPECT_TRUE(c.errors.empty()) << c.errors.front();
  ASSERT_FALSE(c.gifts.empty());
  for (auto& g : c.gifts) EXPECT_GE(g.level, 1);
  EXPECT_NE(c.GiftOf(4), nullptr);
  // A level without a gift gives a null pointer, so callers test the result before using it.
  EXPECT_EQ(c.GiftOf(1), nullptr);
}

// The index in a message is the entry's place in the file, not among the kept gifts: with entry 0
// refused, the third entry is still gifts[2]. When a level comes twice the first entry wins. An
// unknown field or a bad crate_seconds costs the whole entry, even if its level is good.
TEST(RewardContent, EveryErrorNamesFileEntryAndFieldAndRefusesOnlyItsEntry) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<int> levels;   // the gifts kept
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"good", R"({"gifts": [{"level": 2}, {"level": 4, "crate_seconds": 2.5}]})", {2, 4}, {}},
      {"level out of range and not whole",
       R"({"gifts": [{"level": 0}, {"level": 2}, {"level": 1000}, {"level": 3.5}, {"level": "4"}]})",
       {2},
       {"r.json: gifts[0].level: must be a whole number from 1 to 999",
        "r.json: gifts[2].level: must be a whole number from 1 to 999",
        "r.json: gifts[3].level: must be a whole number from 1 to 999",
        "r.json: gifts[4].level: must be a whole number from 1 to 999"}},
      {"a level twice", R"({"gifts": [{"level": 2}, {"level": 2}]})", {2},
       {"r.json: gifts[1].level: level 2 already has its gift in gifts[0]"}},
      {"missing level, unknown field, bad seconds",
       R"({"gifts": [{}, {"level": 3, "weapon": 5}, {"level": 4, "crate_seconds": -1}, {"level": 5, "crate_seconds": 11}, {"level": 6}]})",
       {6},
       {"r.json: gifts[0].level: missing", "r.json: gifts[1].weapon: unknown field",
        "r.json: gifts[2].crate_seconds: must be a number of seconds from 0 to 10",
        "r.json: gifts[3].crate_seconds: must be a number of seconds from 0 to 10"}},
      {"not an object entry", R"({"gifts": [3, {"level": 2}]})", {2},
       {"r.json: gifts[0]: must be an object with \"level\""}},
      {"no list", R"({"gift": []})", {}, {"r.json: gift: unknown field", "r.json: gifts: missing"}},
      {"list of the wrong kind", R"({"gifts": {"level": 2}})", {}, {"r.json: gifts: must be a list of {\"level\": n}"}},
      {"top not an object", R"([1])", {}, {"r.json: (top): must be an object with a \"gifts\" list"}},
  };
  for (const Case& c : cases) {
    RewardContent r = ParseRewardContent(c.text, "r.json");
    std::vector<int> kept;
    for (auto& g : r.gifts) kept.push_back(g.level);
    EXPECT_EQ(kept, c.levels) << c.name;
    // Compares the whole list, so an extra message, a missing one or a different order fails as
    // well.
    EXPECT_EQ(r.errors, c.errors) << c.name;
  }
  RewardContent seconds = ParseRewardContent(R"({"gifts": [{"level": 4, "crate_seconds": 2.5}, {"level": 9}]})", "r");
  EXPECT_FLOAT_EQ(seconds.GiftOf(4)->crate_seconds, 2.5f);
  // An entry without crate_seconds gets one second.
  EXPECT_FLOAT_EQ(seconds.GiftOf(9)->crate_seconds, 1.0f);
  EXPECT_EQ(seconds.HighestGiftLevel(), 9);
}

TEST(RewardContent, UnreadableOrBrokenFileGivesNoGiftsAndSaysWhy) {
  RewardContent missing = LoadRewardContent("/nonexistent/rewards.json");
  EXPECT_TRUE(missing.gifts.empty());
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_EQ(missing.errors[0], "/nonexistent/rewards.json: (file): cannot be read; no level hands out a weapon gift");

  RewardContent broken = ParseRewardContent("{\"gifts\": [", "rewards.json");
  EXPECT_TRUE(broken.gifts.empty());
  ASSERT_EQ(broken.errors.size(), 1u);
  // rfind with position 0 tests for a prefix. The parser's own wording after it is left open, so
  // it may change without breaking the test.
  EXPECT_EQ(broken.errors[0].rfind("rewards.json: (file): is not valid JSON: parse error", 0), 0u) << broken.errors[0];

  // A number past the range of a double is no syntax error, yet the file cannot be read.
  RewardContent huge = ParseRewardContent(R"({"gifts": [{"level": 5, "crate_seconds": 2e308}]})", "rewards.json");
  EXPECT_TRUE(huge.gifts.empty());
  ASSERT_EQ(huge.errors.size(), 1u);
  EXPECT_NE(huge.errors[0].find("rewards.json: (file): "), std::string::npos);
  // Only the file prefix and the offending number are pinned here, as the text between them may
  // vary.
  EXPECT_NE(huge.errors[0].find("2e308"), std::string::npos) << huge.errors[0];
}

}  // namespace
}  // namespace ws::test
