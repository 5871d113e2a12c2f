/*
 * Feeds JSON text to the HUD settings reader and checks the values, the error list and the
 * fallbacks. Parsing gives back a HudContent either way: a broken value adds an error and leaves
 * the default, and a level without a valid entry has a countdown of 0. HudContentSource goes
 * through a file path instead and reports what went wrong to a log.
 */
#include <gtest/gtest.h>

#include "hud/HudContent.h"
#include "platform/Log.h"

namespace ws::test {
namespace {

TEST(HudContent, ShippedFileIsCleanAndGivesSomeLevelsAClock) {
  HudContent c = LoadHudContent();
  // The message after << is built only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(c.errors.empty()) << c.errors.front();
  EXPECT_GT(c.medic_kit_heal, 0);
  bool any = false;
  // One clock among the first 30 levels is enough, so clocks can move between levels without
  // breaking the test.
  for (int n = 1; n <= 30; ++n) any = any || c.Countdown(n) > 0;
  EXPECT_TRUE(any);
  EXPECT_EQ(c.Countdown(1), 0);  // the tutorial level is never against the clock
}

TEST(HudContent, ValuesAreReadWhereTheyAreGiven) {
  HudContent c = ParseHudContent(R"({
    "medic_kit": {"heal": 35},
    "jet": {"speed": 12, "strike_radius": 4, "strike_damage": 90, "seconds": 1.5},
    "countdowns": [{"level": 3, "seconds": 65.5}, {"level": 9, "seconds": 30}]
  })", "hud.json");
  EXPECT_TRUE(c.errors.empty());
  EXPECT_EQ(c.medic_kit_heal, 35);
  EXPECT_EQ(c.jet.speed, 12);
  EXPECT_EQ(c.jet.strike_radius, 4);
  EXPECT_EQ(c.jet.strike_damage, 90);
  // 1.5 and 65.5 have exact binary forms, so plain equality works here without a tolerance.
  EXPECT_EQ(c.jet.seconds, 1.5f);
  EXPECT_EQ(c.Countdown(3), 65.5f);
  EXPECT_EQ(c.Countdown(9), 30);
  // Levels between, above and below the listed ones all answer 0, which means no clock.
  EXPECT_EQ(c.Countdown(4), 0);
  EXPECT_EQ(c.Countdown(10), 0);
  EXPECT_EQ(c.Countdown(-1), 0);
}

// Each broken value is named and dropped alone: the rest of the file still counts.
TEST(HudContent, EveryProblemIsNamedAndOnlyItsOwnValueIsLost) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each row holds a single fault, because the loop expects exactly one error from it.
  const Case cases[] = {
      {R"({"medic_kit": {"heal": 0}})", "hud.json: medic_kit.heal: must be between 1 and 100"},
      {R"({"medic_kit": {"heal": "lots"}})", "hud.json: medic_kit.heal: must be a number"},
      {R"({"medic_kit": 5})", "hud.json: medic_kit: must be an object"},
      {R"({"jet": {"speed": 0}})", "hud.json: jet.speed: must be between 0.1 and 1000"},
      {R"({"jet": {"seconds": 61}})", "hud.json: jet.seconds: must be between 0.1 and 60"},
      {R"({"jet": {"wings": 2}})", "hud.json: jet.wings: unknown field"},
      {R"({"countdowns": {"level": 2}})", "hud.json: countdowns: must be a list of {\"level\", \"seconds\"} entries"},
      {R"({"countdowns": [{"level": 0, "seconds": 9}]})", "hud.json: countdowns[0].level: must be a whole number from 1 to 1000"},
      {R"({"countdowns": [{"level": 2.5, "seconds": 9}]})", "hud.json: countdowns[0].level: must be a whole number from 1 to 1000"},
      {R"({"countdowns": [{"seconds": 9}]})", "hud.json: countdowns[0].level: missing"},
      {R"({"countdowns": [{"level": 2}]})", "hud.json: countdowns[0].seconds: missing"},
      {R"({"countdowns": [{"level": 2, "seconds": 0}]})", "hud.json: countdowns[0].seconds: must be between 1 and 86400"},
      {R"({"countdowns": [7]})", "hud.json: countdowns[0]: must be an object with \"level\" and \"seconds\""},
      {R"({"colour": "red"})", "hud.json: colour: unknown field"},
      {R"([1, 2])", "hud.json: (top): must be an object"},
      {R"({"medic_kit": )", "hud.json: (file): is not valid JSON: parse error"},
      {R"({"medic_kit": {"heal": 1e99999}})", "hud.json: (file): is not valid JSON: number overflow parsing '1e99999'; the defaults are used"},
  };
  for (const Case& c : cases) {
    HudContent got = ParseHudContent(c.text, "hud.json");
    // Stops the test here on a wrong count, since errors[0] is read next.
    ASSERT_EQ(got.errors.size(), 1u) << c.text;
    // rfind from position 0 matches only at the start, so a row may give just the beginning of a
    // message, as the "parse error" row does.
    EXPECT_EQ(got.errors[0].rfind(c.error, 0), 0u) << got.errors[0];
    // Compared with a fresh HudContent rather than fixed numbers, so the rows hold when a default
    // changes.
    HudContent defaults;
    EXPECT_EQ(got.medic_kit_heal, defaults.medic_kit_heal) << c.text;
    EXPECT_EQ(got.jet.speed, defaults.jet.speed) << c.text;
    EXPECT_EQ(got.jet.seconds, defaults.jet.seconds) << c.text;
    // Several rows break an entry for level 2; none of them may leave a half-read clock behind.
    EXPECT_EQ(got.Countdown(2), 0) << c.text;
  }
}

TEST(HudContent, BrokenEntryLeavesTheOthersAndASecondClockForALevelIsRefused) {
  HudContent c = ParseHudContent(R"({
    "medic_kit": {"heal": 500},
    "jet": {"speed": 20, "strike_radius": -1},
    "countdowns": [{"level": 4, "seconds": 60}, {"level": 5, "seconds": "soon"},
                   {"level": 4, "seconds": 10}, {"level": 6, "seconds": 45}]
  })", "content/hud.json");
  // Errors come in the order of the text, and the index counts from 0 over all entries, rejected
  // ones included: the second clock for level 4 is countdowns[2].
  EXPECT_EQ(c.errors, (std::vector<std::string>{
                          "content/hud.json: medic_kit.heal: must be between 1 and 100",
                          "content/hud.json: jet.strike_radius: must be between 0 and 1000",
                          "content/hud.json: countdowns[1].seconds: must be a number",
                          "content/hud.json: countdowns[2].level: level 4 already has a countdown; this entry is ignored"}));
  // 50 and 12 are the defaults standing in for the refused 500 and -1, while speed 20 from the
  // same jet object is kept.
  EXPECT_EQ(c.medic_kit_heal, 50);
  EXPECT_EQ(c.jet.speed, 20);
  EXPECT_EQ(c.jet.strike_radius, 12);
  // The first entry for a level wins: 60 stays and the later 10 is dropped.
  EXPECT_EQ(c.Countdown(4), 60);
  EXPECT_EQ(c.Countdown(5), 0);
  EXPECT_EQ(c.Countdown(6), 45);
}

TEST(HudContent, MissingFileIsReportedOnceAndTheGamePlaysWithTheDefaults) {
  HudContentSource source;
  source.path = "/nonexistent/hud.json";
  Log log;
  const HudContent& c = source.Get(log);
  // The second call must neither log again nor fail, so the count below stays at 1.
  source.Get(log);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/hud.json: (file): cannot be read; the defaults are used"));
  EXPECT_EQ(c.medic_kit_heal, 50);
  EXPECT_EQ(c.Countdown(6), 0);
}

}  // namespace
}  // namespace ws::test
