// `wavestrike check` on broken copies of the build tree's content: each folder has one thing
// broken and must give that one problem and exit status 1; the unbroken copy gives none.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace ws::test;

// One run of the command. The code stays -1 until a run fills it in, a value that no process can
// give as its exit status.
struct Result {
  int code = -1;
  std::vector<std::string> errors;  // the lines on standard error
};

// The order of the redirections matters: standard error is first pointed at the output that Shell
// captures, and only then is standard output thrown away. The other way round, both would go to
// /dev/null and each run would seem to report nothing. The single quotes keep a folder path with
// spaces as one argument, so the path itself must hold no single quote.
Result Check(const std::string& dir) {
  const Outcome o = Shell(std::string(WAVESTRIKE_BINARY) + " check '" + dir + "' 2>&1 >/dev/null");
  return {o.code, LinesOf(o.out)};
}

// Replaces the whole content of the file. The stream is a temporary, so it is flushed and closed
// before this returns and the command run next sees the full text.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The file with its first `from` made `to`; the test fails when the file has no `from`.
void Replace(const fs::path& p, const std::string& from, const std::string& to) {
  std::string text = Slurp(p);
  const size_t at = text.find(from);
  // A fatal assertion leaves only this function, not the test that called it: the file stays as it
  // was and the caller carries on. It also requires this function to return void.
  ASSERT_NE(at, std::string::npos) << p << " has no " << from;
  Write(p, text.replace(at, from.size(), to));
}

// Level 1 on a map of six points: the band 10 to 30 around each holds two to four others;
// the first point is the first to hold only two (the fourth is too near it, the last two
// too far from it).
void BandOfTwo(const fs::path& d, const std::string& waves) {
  // The new map goes in right after the opening brace, with a comma at its end, so the shipped
  // maps follow it and the JSON stays valid. From the first point the others lie at 20, 20, 5, 40
  // and about 44.7, and only the two at 20 fall within 10 to 30.
  Replace(d / "levels.json", R"("maps": {)",
          R"("maps": {"tiny": [{"pos": [0, 0, 0], "yaw": 0}, {"pos": [20, 0, 0], "yaw": 0}, )"
          R"({"pos": [0, 0, 20], "yaw": 0}, {"pos": [5, 0, 0], "yaw": 0}, )"
          R"({"pos": [40, 0, 0], "yaw": 0}, {"pos": [40, 0, 20], "yaw": 0}],)");
  // The waves argument is raw JSON text, pasted in as the value. The searched text must match the
  // shipped entry of level 1 to the letter, so a change to that entry's band, waves or spacing has
  // to be made here too.
  Replace(d / "levels.json", R"("level": 1, "map": "yard", "band": [18, 44], "waves": [1, 1])",
          R"("level": 1, "map": "tiny", "band": [10, 30], "waves": )" + waves);
}

// The process id in the folder's name keeps test processes that run side by side apart. Tests
// within one process share the path, so it is cleared both before and after each of them. SetUp
// leaves the folder absent, and a test that needs content calls Copy itself.
struct CheckCommandLine : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("wavestrike-check-" + std::to_string(::getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void Copy() {
    // Without this, a second call would fail on the files already there, as the copy has no
    // overwrite option, and files added by an earlier case would stay behind.
    fs::remove_all(dir);
    fs::copy(WAVESTRIKE_CONTENT_DIR, dir, fs::copy_options::recursive);
  }
};

TEST_F(CheckCommandLine, TheBuiltContentIsSound) {
  Copy();
  Result r = Check(dir.string());
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.errors.empty()) << testing::PrintToString(r.errors);
  // As large a wave as the band holds is sound too (one more: the table below).
  BandOfTwo(dir, "[1, 2]");
  r = Check(dir.string());
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.errors.empty()) << testing::PrintToString(r.errors);
}

// One row of the table: breakIt edits a fresh copy of the content, and error is what the single
// reported line must begin with.
struct Broken {
  const char* what;
  std::function<void(const fs::path& dir)> breakIt;
  std::string error;  // the one line expected, the folder's path written as "@"
};

TEST_F(CheckCommandLine, EachBrokenFolderGivesItsOneError) {
  const Broken cases[] = {
      {"a wave larger than its band's spawn points", [](auto& d) { BandOfTwo(d, "[1, 3]"); },
       "@/levels.json: level 1: waves[1]: a wave of 3 needs 3 spawn points of map \"tiny\" 10 to 30 from start point "
       "0; "
       "there are 2"},
      {"a level missing from the table",
       [](auto& d) {
         // The entry goes together with its trailing comma, so the table is still valid JSON and
         // only the gap in the levels is left to report.
         Replace(d / "levels.json", R"({"level": 2, "map": "streets", "band": [18, 43], "waves": [1, 1]},)", "");
       },
       "@/levels.json: level 2: level: no entry; levels 1 to 30 must each have one"},
      {"a level table that is no JSON, which no other file's check repeats",
       [](auto& d) { Write(d / "levels.json", "{\"levels\": ["); }, "@/levels.json: (file): is not valid JSON"},
      {"a countdown for a level there is not",
       [](auto& d) { Replace(d / "hud.json", R"({"level": 30, "seconds": 240})", R"({"level": 31, "seconds": 240})"); },
       "@/hud.json: countdowns: level 31: @/levels.json has levels 1 to 30 only"},
      {"a gift of a weapon the shop does not have",
       [](auto& d) { Replace(d / "rewards.json", R"({"level": 5, "crate_seconds": 1.5})", R"({"level": 6})"); },
       "@/rewards.json: gifts[3].level: level 6 gives weapon 6, and @/weapons.json has weapons 1 to 5 only"},
      {"a gift for a level there is not",
       [](auto& d) { Replace(d / "rewards.json", R"({"level": 2, "crate_seconds": 1.0})", R"({"level": 31})"); },
       "@/rewards.json: gifts[0].level: @/levels.json has levels 1 to 30 only"},
      {"a shop that cannot be read, which the gifts' check does not repeat",
       [](auto& d) { fs::remove(d / "weapons.json"); },
       "@/weapons.json: (file): cannot be read; the shop shows weapon 1 only"},
      {"a price list short of its upgrade levels",
       [](auto& d) { Replace(d / "weapons.json", R"("prices": [0, 0, 225, 450])", R"("prices": [0, 0, 225])"); },
       "@/weapons.json: weapon 2.upgrades.clipsize.prices: has 3 entries; levels up to 3 need 4"},
      {"an item pack for nothing", [](auto& d) { Replace(d / "item_packs.json", R"("price": 300)", R"("price": 0)"); },
       "@/item_packs.json: packs[1].price: must be a whole number from 1 to 1000000"},
      {"an item store page with nothing on it",
       [](auto& d) {
         std::string text = Slurp(d / "item_packs.json");
         // Replace changes only the first match, while here every pack of the item has to go. The
         // 20 is the length of the searched text, and the loop ends because the text put in does
         // not contain it.
         for (size_t at; (at = text.find(R"("item": "air_strike")")) != std::string::npos;)
           text.replace(at, 20, R"("item": "medic_kit")");
         Write(d / "item_packs.json", text);
       },
       "@/item_packs.json: packs: no \"air_strike\" pack; its page of the item store is empty"},
      {"a coin pack paying no coins",
       [](auto& d) { Replace(d / "coin_packs.json", R"("coins": 2500)", R"("coins": "many")"); },
       "@/coin_packs.json: packs[1].coins: must be a whole number from 1 to 1000000"},
      {"a build setting that is no store",
       [](auto& d) { Replace(d / "build_settings.json", R"("plate_form": "android")", R"("plate_form": "desk")"); },
       "@/build_settings.json: plate_form: must be \"android\" or \"amazon\""},
      {"a layout entry for a widget the scene does not have",
       [](auto& d) { Replace(d / "layout.json", R"("Canvas/MainMenu/Shop":)", R"("Canvas/MainMenu/Shops":)"); },
       "@/layout.json: scenes.main_menu.Canvas/MainMenu/Shops: the scene has no such widget"},
      {"a layout entry with a position off every screen",
       [](auto& d) { Replace(d / "layout.json", R"("position": [0, 100])", R"("position": [0, 100000])"); },
       "@/layout.json: scenes.main_menu.Canvas/MainMenu/Play.position: must be a list of 2 numbers from -4000 to 4000"},
      {"a layout for a scene the game does not have",
       [](auto& d) { Replace(d / "layout.json", R"("main_menu": {)", R"("main_menu": {}, "menu": {)"); },
       "@/layout.json: scenes.menu: the game has no such scene"},
      {"a label text a language lacks",
       [](auto& d) { Replace(d / "languages/3-spanish.xml", R"(<text key="Play">Jugar</text>)", ""); },
       "@/languages/3-spanish.xml: key \"Play\": missing; scene \"main_menu\" shows it"},
      {"a language file cut short",
       [](auto& d) {
         // Only the closing tag is changed, so it no longer matches its opening tag. The expected
         // message names the line in the French file, so adding or removing lines above this entry
         // changes that number.
         Replace(d / "languages/2-french.xml", R"(<text key="Play">Jouer</text>)", "<text key=\"Play\">Jouer</txt>");
       },
       "@/languages/2-french.xml:48: not well-formed XML"},
      {"a language file that is no XML, whose name no button is compared with",
       [](auto& d) { Write(d / "languages/1-english.xml", "Play = Play\n"); },
       "@/languages/1-english.xml:2: not well-formed XML (No document element found)"},
      {"a language the menu offers with no file", [](auto& d) { fs::remove(d / "languages/4-german.xml"); },
       "@/languages: language 4: no file \"4-<name>.xml\""},
      {"a language file naming another language than its button",
       [](auto& d) { Replace(d / "languages/2-french.xml", R"(LANG="French")", R"(LANG="Francais")"); },
       "@/languages/2-french.xml: LANG: \"Francais\", and the main menu's button 2 sets \"French\""},
      {"a clip a scene plays is missing", [](auto& d) { fs::remove(d / "audio/menu_music.wav"); },
       "@/audio/menu_music.wav: (file): scene \"main_menu\" plays it: Audio clip @/audio/menu_music.wav cannot be "
       "read"},
      {"a clip that does not decode", [](auto& d) { Write(d / "audio/head_shot.wav", "RIFF\x10\0\0\0WAVEjunk"); },
       "@/audio/head_shot.wav: (file): scene \"1\" plays it: Audio clip @/audio/head_shot.wav"},
      {"an icon atlas smaller than its cells",
       [](auto& d) {
         // The atlas exists already, so the copy has to be allowed to overwrite it. At 480x270
         // with 128-pixel cells, three columns fit whole and the fourth (384 to 512) is cut; two
         // rows fit, the third (256 to 384) is cut and the fourth is outside. The expected icon
         // numbers thus count from the bottom row up: 1 to 4 are outside, 5 to 8 are cut by
         // height, 12 and 16 by width.
         fs::copy_file(d / "promotion/house1.jpg", d / "promotion/icons.jpg", fs::copy_options::overwrite_existing);
       },
       "@/promotion/icons.jpg: (picture): 480x270, smaller than the 512x512 atlas of 128-pixel cells: icons 1, 2, 3, 4 "
       "outside it; icons 5, 6, 7, 8, 12, 16 partly outside"},
      {"a built-in catalogue too short",
       [](auto& d) { Write(d / "promotion/catalogue.txt", "com.wavestrike.a, A,\n"); },
       "@/promotion/catalogue.txt: (file): The input data does not contain enough entries."},
      {"a site catalogue that is empty", [](auto& d) { Write(d / "site/p07/com.wavestrike.game/compaign.html", ""); },
       "@/site/p07/com.wavestrike.game/compaign.html: (file): Input data is null or empty."},
      {"a site atlas that is no picture",
       [](auto& d) { Write(d / "site/p07/com.wavestrike.game/ads.jpg", "<html>not found</html>"); },
       "@/site/p07/com.wavestrike.game/ads.jpg: (file): "},
      {"no promotion site", [](auto& d) { fs::remove_all(d / "site"); }, "@/site: (folder): missing"},
      {"a house interstitial picture missing", [](auto& d) { fs::remove(d / "site/p07/kids1/3.jpg"); },
       "@/site/p07/kids1/3.jpg: (file): cannot be read"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an unbroken copy, so the one error found can come only from its own
    // change.
    Copy();
    c.breakIt(dir);
    std::string want = c.error;
    // A message may name the folder more than once, as the countdown case does, so every "@" is
    // filled in. Each search starts again from the front, so the folder's own path must not
    // contain an "@".
    for (size_t at; (at = want.find('@')) != std::string::npos;) want.replace(at, 1, dir.string());
    const Result r = Check(dir.string());
    EXPECT_EQ(r.code, 1);
    // This has to be fatal, since the next line reads the first error. It ends the whole test, so
    // the cases after a failing one are not run. A second line here would mean that one fault was
    // reported twice, or that the change broke something else as well.
    ASSERT_EQ(r.errors.size(), 1u) << testing::PrintToString(r.errors);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix. The table can therefore leave out the tail of a message, such as the parser's own
    // words after "is not valid JSON".
    EXPECT_EQ(r.errors[0].rfind(want, 0), 0u) << r.errors[0] << "\nwanted it to start with\n" << want;
  }
}

TEST_F(CheckCommandLine, AFolderThatIsNotThereIsAUsageError) {
  // Nothing has been copied in this test, so even the parent folder is absent. Status 2 keeps a
  // wrong argument apart from status 1, which means that the content was read and found broken.
  const Result r = Check((dir / "nowhere").string());
  EXPECT_EQ(r.code, 2);
}

}  // namespace
