/*
 * Checks how a links component picks its store pages, and how the JSON settings that supply such
 * pages are parsed. The chosen pages sit in static strings of links, shared by the whole process,
 * so the links tests build a new World before reading them. Constructing a World puts those
 * strings back to their starting values, adding the component chooses pages from its fields, and
 * the first Step chooses again. The BuildSettings tests need no World: they parse text and compare
 * the resulting fields and error messages.
 */
#include <gtest/gtest.h>

#include "platform/device/Application.h"
#include "promotion/links.h"

namespace ws::test {
namespace {

// Texts wanted in rate_us_link, more_games_link and more_games_link1, in that order.
struct Expect {
  std::string rate, more, more1;
};

struct LinksCase {
  const char* name;
  game_for store;
  RuntimePlatform platform;
  Expect after;
};

// A build's pages, distinct enough that any mix-up of fields shows.
void Configure(links& l, game_for store) {
  l.plate_form = store;
  l.android_app_link = "market://details?id=rate";
  l.android_more_games = "market://dev?id=more";
  l.amazon_app_link = "https://other.example/rate";
  l.amazon_more_games = "https://other.example/more";
  l.ios_app_link_prefix = "itms-apps://apps/id";
  l.ios_rate_app = "1111111111";
  l.ios_more_app = "2222222222";
}

// On an iPhone the iOS pages win whatever plate_form says; on Android plate_form decides. The
// amazon choice leaves more_games_link1 untouched, so that row expects the value seeded before the
// component was added.
TEST(links, ChoosesThePagesOfTheBuildsStoreAndPlatform) {
  const std::string kept = "https://before.example/more1";
  const LinksCase cases[] = {
      {"android", game_for::android, RuntimePlatform::Android,
       {"market://details?id=rate", "market://dev?id=more", "market://dev?id=more"}},
      {"other android store keeps more_games_link1", game_for::amazon, RuntimePlatform::Android,
       {"https://other.example/rate", "https://other.example/more", kept}},
      {"iphone, whatever the store", game_for::amazon, RuntimePlatform::IPhonePlayer,
       {"itms-apps://apps/id1111111111", "itms-apps://apps/id2222222222", "itms-apps://apps/id2222222222"}},
      {"iphone on an android build", game_for::android, RuntimePlatform::IPhonePlayer,
       {"itms-apps://apps/id1111111111", "itms-apps://apps/id2222222222", "itms-apps://apps/id2222222222"}},
  };
  for (const LinksCase& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.app().platform = c.platform;
    // Must come after the World is constructed, which resets this static; seeded earlier, the
    // value would be lost and the amazon row would fail.
    links::more_games_link1 = kept;
    // Holds back the choice until Configure has filled the fields. Without the bracket,
    // AddComponent would choose at once from the shipped pages, as the next test shows.
    world.BeginBuild();
    Configure(world.CreateObject("Links").AddComponent<links>(), c.store);
    world.EndBuild();
    // No Step has run yet, so these values can only come from the object's creation.
    EXPECT_EQ(links::rate_us_link, c.after.rate) << "chosen when the object is created";
    EXPECT_EQ(links::more_games_link, c.after.more);
    EXPECT_EQ(links::more_games_link1, c.after.more1);
  }
}

TEST(links, StartChoosesAgainFromFieldsChangedAfterCreation) {
  World world;
  links& l = world.CreateObject("Links").AddComponent<links>();
  Configure(l, game_for::android);
  EXPECT_NE(links::rate_us_link, "market://details?id=rate") << "created with the shipped pages";
  // The first Step chooses again, now from the fields Configure set after creation.
  world.Step();
  EXPECT_EQ(links::rate_us_link, "market://details?id=rate");
  EXPECT_EQ(links::more_games_link1, "market://dev?id=more");
}

TEST(links, EveryWorldStartsFromTheShippedSettings) {
  const BuildSettings& shipped = BuildSettings::Shipped();
  // The streamed front() is evaluated only when the check fails, so an empty error list is never
  // read.
  EXPECT_TRUE(shipped.errors.empty()) << shipped.errors.front();
  // Dirtied before the World exists, so the checks below prove that constructing it resets the
  // statics.
  links::rate_us_link = "changed";
  links::privacy_link = "changed";
  World world;
  EXPECT_EQ(links::rate_us_link, "");
  EXPECT_EQ(links::more_games_link, "");
  // Unlike the two links above, this one does not start empty: it holds the shipped Android page
  // before any component exists.
  EXPECT_EQ(links::more_games_link1, shipped.android_more_games);
  EXPECT_EQ(links::privacy_link, shipped.privacy_link);
  links& l = world.CreateObject("Links").AddComponent<links>();
  EXPECT_EQ(l.android_app_link, shipped.android_app_link);
  EXPECT_EQ(links::rate_us_link, shipped.android_app_link);
  for (const std::string* link : {&links::rate_us_link, &links::more_games_link, &links::privacy_link})
    EXPECT_EQ(Application::CheckLink(*link), "") << *link;
}

TEST(BuildSettings, ReadsEveryFieldOfTheFile) {
  BuildSettings s = ParseBuildSettings(R"({
    "plate_form": "amazon",
    "android_app_link": "market://details?id=a", "android_more_games": "market://dev?id=b",
    "ios_rate_app": "0123456789", "ios_more_app": "9876543210", "ios_app_link_prefix": "itms-apps://x/id",
    "amazon_app_link": "https://s.example/a", "amazon_more_games": "https://s.example/b",
    "privacy_link": "http://p.example/",
    "remote_config_url": "https://c.example/config.json", "kestrel_game_id": "77001"})",
                                       "b.json");
  EXPECT_TRUE(s.errors.empty()) << s.errors.front();
  EXPECT_EQ(s.plate_form, game_for::amazon);
  EXPECT_EQ(s.android_app_link, "market://details?id=a");
  EXPECT_EQ(s.android_more_games, "market://dev?id=b");
  // Ids are kept as text; read as a number, this one would lose its leading zero.
  EXPECT_EQ(s.ios_rate_app, "0123456789");
  EXPECT_EQ(s.ios_more_app, "9876543210");
  EXPECT_EQ(s.ios_app_link_prefix, "itms-apps://x/id");
  EXPECT_EQ(s.amazon_app_link, "https://s.example/a");
  EXPECT_EQ(s.amazon_more_games, "https://s.example/b");
  EXPECT_EQ(s.privacy_link, "http://p.example/");
  EXPECT_EQ(s.remote_config_url, "https://c.example/config.json");
  EXPECT_EQ(s.kestrel_game_id, "77001");
}

TEST(BuildSettings, ARefusedFieldNamesFileAndFieldAndKeepsItsDefault) {
  const BuildSettings defaults;
  struct Case {
    const char* text;
    std::string error;
  };
  // Errors read "file: field: reason", with (file) in place of the field when the text as a whole
  // is refused. The javascript row uses the raw string delimiter j because its text contains a
  // bracket followed by a quote, which would end a plain raw string.
  const Case cases[] = {
      {"{", "b.json: (file): is not valid JSON"},
      {"[]", "b.json: (file): must be an object of named settings"},
      {R"({"plate_form": "ios"})", "b.json: plate_form: must be \"android\" or \"amazon\""},
      {R"({"privacy_link": 7})", "b.json: privacy_link: must be a text"},
      {R"j({"privacy_link": "javascript:alert(1)"})j", "b.json: privacy_link: the scheme 'javascript' is not opened"},
      {R"({"android_app_link": "file:///etc/passwd"})", "b.json: android_app_link: the scheme 'file' is not opened"},
      {R"({"amazon_more_games": "https://a b"})", "b.json: amazon_more_games: the link contains spaces"},
      {R"({"ios_rate_app": "12345"})", "b.json: ios_rate_app: must be an app id of 10 digits"},
      {R"({"ios_more_app": "12345abcde"})", "b.json: ios_more_app: must be an app id of 10 digits"},
      {R"({"ios_app_link_prefix": "shell:"})", "b.json: ios_app_link_prefix: the scheme 'shell' is not opened"},
      {R"({"rate_us_link": "https://x.example"})", "b.json: rate_us_link: unknown field"},
      {R"({"remote_config_url": "market://details?id=a"})", "b.json: remote_config_url: must be an http or https address"},
      {R"({"remote_config_url": "http://a b/c"})", "b.json: remote_config_url: the link contains spaces"},
      {R"({"kestrel_game_id": ""})", "b.json: kestrel_game_id: must be 1 to 64 letters"},
      {R"({"kestrel_game_id": "a;rm"})", "b.json: kestrel_game_id: must be 1 to 64 letters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BuildSettings s = ParseBuildSettings(c.text, "b.json");
    // ASSERT leaves the test here on a wrong count, so errors[0] below always exists.
    ASSERT_EQ(s.errors.size(), 1u);
    // rfind from position 0 tests for a prefix, so a message may go on after the expected text.
    EXPECT_EQ(s.errors[0].rfind(c.error, 0), 0u) << s.errors[0];
    EXPECT_EQ(s.plate_form, defaults.plate_form);
    EXPECT_EQ(s.privacy_link, defaults.privacy_link);
    EXPECT_EQ(s.android_app_link, defaults.android_app_link);
    EXPECT_EQ(s.ios_rate_app, defaults.ios_rate_app);
  }
  // The one-digit id is refused while the valid link beside it is still stored.
  BuildSettings mixed = ParseBuildSettings(R"({"ios_rate_app": "1", "privacy_link": "https://ok.example"})", "b.json");
  EXPECT_EQ(mixed.errors.size(), 1u);
  EXPECT_EQ(mixed.privacy_link, "https://ok.example") << "one bad field does not take the others down";
  // An unreadable path comes back as an entry in errors; at(0) throws if the list is empty instead
  // of reading past its end.
  EXPECT_EQ(LoadBuildSettings("/nonexistent/b.json").errors.at(0), "/nonexistent/b.json: (file): cannot be read");
}

}  // namespace
}  // namespace ws::test
