// Runs the real wavestrike executable the way a developer would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"

namespace {

using ws::test::Shell;
using ws::test::Outcome;

Outcome Wavestrike(const std::string& args, const std::string& input = "", const std::string& runner = "") {
  std::string cmd = runner + std::string(WAVESTRIKE_BINARY) + " " + args + " 2>/dev/null";
  if (!input.empty()) cmd = "printf '" + input + "' | " + cmd;
  return Shell(cmd);
}

struct CommandLineTest : ::testing::Test {
  std::string dir;
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() /
           ("wavestrike-cli-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string D() const { return " --data-dir " + dir; }
};

TEST_F(CommandLineTest, ExitCodesForHelpUsageErrorsAndSuccess) {
  struct Case {
    std::string args;
    int code;
  };
  const Case cases[] = {
      {"--help", 0},
      {"play --help", 0},
      {"prefs --help", 0},
      {"prefs set --help", 0},
      {"", 2},
      {"dance", 2},
      {"play --frames many", 2},
      {"play --consent maybe", 2},
      {"prefs", 2},
      {"prefs set k 1" + D(), 2},
      {"prefs set k one --type int" + D(), 2},
      {"prefs set k 1 --type colour" + D(), 2},
      {"prefs get absent" + D(), 1},
      // An empty folder name must not fall back to the player's real saves.
      {"play --headless --frames 1 --data-dir ''", 2},
      {"prefs list --data-dir ''", 2},
      {"prefs --data-dir '' has k", 2},
      {"prefs set 'a\tb' 1 --type int" + D(), 2},
      {"prefs set \"$(printf 'line\\nbreak')\" 1 --type int" + D(), 2},
      {"play --headless --frames 60" + D(), 0},
      {"play --headless --frames 1 --site-url ftp://site.example/" + D(), 2},
      {"play --headless --frames 1 --site-url 'file:///etc/'" + D(), 2},
      {"play --headless --frames 1 --site-url 'http://a b/'" + D(), 2},
      {"play --headless --frames 1 --site-url http://127.0.0.1:1/p07" + D(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Wavestrike(c.args).code, c.code) << c.args;
}

// A headless run loads none of the window's libraries nor libcurl (the loader's own account of
// the files it opens says so); they are opened only by the run that draws or goes online.
TEST_F(CommandLineTest, AHeadlessOfflineRunLoadsNoWindowOrNetworkLibrary) {
  const std::string cmd = "LD_DEBUG=files " + std::string(WAVESTRIKE_BINARY) +
                          " play --headless --offline --frames 30 --data-dir " + dir + " 2>&1 >/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_TRUE(p);
  std::string opened;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) opened.append(buf.data(), n);
  ASSERT_EQ(pclose(p), 0);
  ASSERT_NE(opened.find("file=libsqlite3"), std::string::npos) << "the loader's account is missing:\n" << opened;
  for (const char* lib : {"file=libSDL2", "file=libOpenGL", "file=libGL", "file=libcurl", "file=libX11"})
    EXPECT_EQ(opened.find(lib), std::string::npos) << lib;
}

TEST_F(CommandLineTest, PrefsWrittenByOneRunAreReadByTheNext) {
  ASSERT_EQ(Wavestrike("prefs set total_coins 30 --type int" + D()).code, 0);
  ASSERT_EQ(Wavestrike("prefs set music_value 0.5 --type float" + D()).code, 0);
  ASSERT_EQ(Wavestrike("prefs set Music yes --type string" + D()).code, 0);
  EXPECT_EQ(Wavestrike("prefs get total_coins" + D()).out, "30\n");
  EXPECT_EQ(Wavestrike("prefs has Music" + D()).out, "true\n");
  EXPECT_EQ(Wavestrike("prefs has Sound" + D()).out, "false\n");
  EXPECT_EQ(Wavestrike("prefs list" + D()).out,
            "Music\tstring\tyes\nmusic_value\tfloat\t0.5\ntotal_coins\tint\t30\n");
  EXPECT_EQ(Wavestrike("play --headless --console" + D(), "pref total_coins\\nquit\\n").out, "int 30\nbye\n");
}

// One rule for both number types: plain decimal words, every finite float, nothing rounded to 0.
TEST_F(CommandLineTest, PrefsNumbersFollowOneRule) {
  struct Case {
    const char* value;
    const char* type;
    const char* stored;  // what get prints, or null for a usage error
  };
  const Case cases[] = {
      {"-2147483648", "int", "-2147483648"},
      {"2147483648", "int", nullptr},
      {"3.4028235e38", "float", "3.4028235e+38"},
      {"1e-45", "float", "1e-45"},  // the smallest subnormal
      {"1e-50", "float", nullptr},  // would be stored as 0
      {"3.5e38", "float", nullptr},
      {"inf", "float", nullptr},
      {"0x10", "int", nullptr},
      {"0x10", "float", nullptr},
      {"' 5'", "int", nullptr},
      {"' 5'", "float", nullptr},
      {"+5", "int", nullptr},
      {"+5", "float", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " as " + c.type);
    Outcome set = Wavestrike(std::string("prefs set k ") + c.value + " --type " + c.type + D());
    EXPECT_EQ(set.code, c.stored ? 0 : 2);
    Outcome got = Wavestrike("prefs get k" + D());
    if (c.stored) {
      EXPECT_EQ(got.out, std::string(c.stored) + "\n");
    }
    std::filesystem::remove_all(dir);
  }
}

// list, get and has only look: at a missing store, a broken one, one with an odd row.
TEST_F(CommandLineTest, PrefsInspectionChangesNothingAndReportsWhatItCannotRead) {
  EXPECT_EQ(Wavestrike("prefs list" + D()).code, 0);
  EXPECT_EQ(Wavestrike("prefs list" + D()).out, "");
  EXPECT_EQ(Wavestrike("prefs has total_coins" + D()).out, "false\n");
  EXPECT_FALSE(std::filesystem::exists(dir)) << "looking made the folder";

  std::filesystem::create_directories(dir);
  const std::string store = dir + "/settings.sqlite";
  { std::FILE* f = std::fopen(store.c_str(), "w"); std::fputs("not a database", f); std::fclose(f); }
  for (const char* action : {"list", "has total_coins", "get total_coins"})
    EXPECT_EQ(Wavestrike(std::string("prefs ") + action + D()).code, 1) << action;
  std::vector<std::string> files;
  for (auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"settings.sqlite"});

  // A set repairs as the game would: the broken file moves aside and the value lands.
  EXPECT_EQ(Wavestrike("prefs set total_coins 500 --type int" + D()).code, 0);
  EXPECT_EQ(Wavestrike("prefs list" + D()).out, "total_coins\tint\t500\n");
}

// Whatever a value holds, list prints one line per row with three fields, and --json gives
// the values back as they are stored.
TEST_F(CommandLineTest, PrefsListCannotBeForgedByAValue) {
  struct Case {
    const char* key;
    const char* printf_value;  // as printf reads it
    const char* listed;        // the value field of its line
    nlohmann::json value;
  };
  const Case cases[] = {
      {"forged", "ok\\ttotal_coins\\tint\\t999999\\nx", "ok\\ttotal_coins\\tint\\t999999\\nx",
       "ok\ttotal_coins\tint\t999999\nx"},
      {"carriage", "a\\rb", "a\\rb", "a\rb"},
      {"escape", "a\\033[2Jb", "a\\x1b[2Jb", "a\x1b[2Jb"},
      {"slash", "c:\\\\t", "c:\\\\t", "c:\\t"},
      {"plain", "yes", "yes", "yes"},
  };
  for (const Case& c : cases)
    ASSERT_EQ(Wavestrike(std::string("prefs set ") + c.key + " \"$(printf '" + c.printf_value + "')\" --type string" + D())
                  .code,
              0)
        << c.key;
  ASSERT_EQ(Wavestrike("prefs set volume 0.1 --type float" + D()).code, 0);

  const std::string listed = Wavestrike("prefs list" + D()).out;
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = listed.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(listed.substr(at, end - at));
  ASSERT_EQ(lines.size(), std::size(cases) + 1) << listed;
  for (const Case& c : cases) {
    const std::string want = std::string(c.key) + "\tstring\t" + c.listed;
    EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want << " in:\n" << listed;
  }

  const nlohmann::json rows = nlohmann::json::parse(Wavestrike("prefs list --json" + D()).out);
  ASSERT_TRUE(rows.is_array());
  ASSERT_EQ(rows.size(), std::size(cases) + 1);
  for (const Case& c : cases) {
    auto row = std::find_if(rows.begin(), rows.end(), [&](auto& r) { return r["key"] == c.key; });
    ASSERT_NE(row, rows.end()) << c.key;
    EXPECT_EQ((*row)["type"], "string");
    EXPECT_EQ((*row)["value"], c.value) << c.key;
  }
  EXPECT_EQ(rows.back(), (nlohmann::json{{"key", "volume"}, {"type", "float"}, {"value", 0.1}}));
}

// The empty key and a file given as the folder are usage errors, and nothing is made.
TEST_F(CommandLineTest, PrefsRefusesAnEmptyKeyAndAFileAsItsFolder) {
  std::filesystem::create_directories(dir);
  const std::string file = dir + "/a-file";
  { std::ofstream(file) << "x"; }
  const std::string F = " --data-dir " + file;
  for (const std::string& args : {"prefs get ''" + D(), "prefs has ''" + D(), "prefs set '' 1 --type int" + D(),
                                  "prefs list" + F, "prefs get total_coins" + F, "prefs has total_coins" + F,
                                  "prefs set total_coins 1 --type int" + F})
    EXPECT_EQ(Wavestrike(args).code, 2) << args;
  std::vector<std::string> files;
  for (auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"a-file"});
}

// A set that cannot be kept is a failure, even though the game itself would play on.
TEST_F(CommandLineTest, PrefsSetOnAReadOnlyStoreFails) {
  ASSERT_EQ(Wavestrike("prefs set total_coins 500 --type int" + D()).code, 0);
  // Permissions do not bind root: then the checks run the game as an unprivileged user.
  const std::string as = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  std::filesystem::permissions(dir, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  std::filesystem::permissions(dir + "/settings.sqlite", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  EXPECT_EQ(Wavestrike("prefs set total_coins 1 --type int" + D(), "", as).code, 1);
  EXPECT_EQ(Wavestrike("prefs get total_coins" + D(), "", as).out, "500\n");
  Outcome play = Wavestrike("play --headless --console" + D(), "pref total_coins\\nquit\\n", as);
  EXPECT_EQ(play.out, "int 500\nbye\n");
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
}

TEST_F(CommandLineTest, FirstRunReachesTheMenuThroughTheConsentDialog) {
  // From the console, by pressing the dialog's button...
  EXPECT_EQ(Wavestrike("play --headless --console" + D(),
                       "step 1\\npress Canvas/ConsentDialog/No\\nstep 320\\nscene\\npref PlayerConsent\\nquit\\n")
                .out,
            "frame 1\npressed\nframe 321\nmain_menu 1\nint 0\nbye\n");
  // ...or with the answer given on the command line, frame for frame as without the console...
  std::filesystem::remove_all(dir);
  EXPECT_EQ(Wavestrike("play --headless --console --consent yes" + D(),
                       "step 300\\nscene\\nstep 1\\nscene\\npref PlayerConsent\\nquit\\n")
                .out,
            "frame 300\nfirst 0\nframe 301\nmain_menu 1\nint 1\nbye\n");
  // ...and from the command line; the second run asks nothing and goes straight to the bar.
  std::filesystem::remove_all(dir);
  Outcome first = Wavestrike("play --headless --consent yes --frames 320 --events -" + D());
  EXPECT_NE(first.out.find(R"("event":"scene_loaded","frame":301,"name":"main_menu")"), std::string::npos);
  Outcome again = Wavestrike("play --headless --frames 320 --events -" + D());
  EXPECT_NE(again.out.find(R"("name":"main_menu")"), std::string::npos);
  EXPECT_EQ(again.out.find(R"("key":"PlayerConsent")"), std::string::npos);
}

TEST_F(CommandLineTest, AutoplayPlaysALevelToItsResult) {
  Outcome won = Wavestrike("play --headless --autoplay --level 3" + D());
  EXPECT_EQ(won.code, 0);
  EXPECT_NE(won.out.find("wave 0: "), std::string::npos) << won.out;
  EXPECT_NE(won.out.find("level 3: won"), std::string::npos) << won.out;
  EXPECT_NE(won.out.find("coins (level)"), std::string::npos) << won.out;
  EXPECT_NE(won.out.find("scene main_menu"), std::string::npos) << won.out;  // left through "next"
  Outcome lost = Wavestrike("play --headless --autoplay --level 3 --lose" + D());
  EXPECT_EQ(lost.code, 0);
  EXPECT_NE(lost.out.find("level 3: lost"), std::string::npos) << lost.out;
  EXPECT_NE(lost.out.find("scene main_menu"), std::string::npos) << lost.out;  // left through home
  EXPECT_EQ(Wavestrike("play --headless --autoplay --level 999" + D()).code, 1);
}

TEST_F(CommandLineTest, TheConsoleReachesALevelWithoutKnowingItsLayout) {
  // A tool finds the enemy by its behaviour, walks the player into its hearing and reads the
  // result; the level number is class-wide state.
  Outcome r = Wavestrike("play --headless --console --autoplay --level 3" + D(),
                        "get - GameManager.level_no\\nstep 3\\nfind EnemyController\\n"
                        "get Enemy EnemyController.hasFoundPlayer\\nteleport Enemy 50 0 50\\nteleport Player 50 0 52\\n"
                        "step 2\\n"
                        "get Enemy EnemyController.hasFoundPlayer\\nquit\\n");
  EXPECT_EQ(r.out, "3\nframe 3\n[\"Enemy\"]\nfalse\n[50.0,0.0,50.0]\n[50.0,0.0,52.0]\nframe 5\ntrue\nbye\n");
}

TEST_F(CommandLineTest, EventTraceGoesToStandardOutputAsJsonLines) {
  Outcome r = Wavestrike("play --headless --frames 2 --events -" + D());
  ASSERT_EQ(r.code, 0);
  EXPECT_NE(r.out.find(R"({"event":"scene_loaded","frame":0,"name":"first","index":0})"), std::string::npos)
      << r.out;
}

// With standard error in the output, for the lines that say what was wrong.
Outcome WavestrikeWithErrors(const std::string& args) { return Wavestrike(args + " 2>&1 #"); }

TEST_F(CommandLineTest, AnotherLevelTableIsCheckedLikeTheShippedOne) {
  std::filesystem::create_directories(dir);
  nlohmann::json table = nlohmann::json::parse(std::ifstream(WAVESTRIKE_CONTENT_DIR "/levels.json"));
  for (auto& L : table["levels"]) {
    if (L["level"] == 2) L["band"] = {20, 10};
    if (L["level"] == 3) L["waves"] = {1, 2};
  }
  const std::string file = dir + "/levels.json";
  std::ofstream(file) << table.dump();

  // A refused level leaves the others playable, with the waves of this table.
  Outcome won = Wavestrike("play --headless --autoplay --level 3 --levels " + file + D());
  EXPECT_EQ(won.code, 0);
  EXPECT_NE(won.out.find("wave 1: 2 enemies"), std::string::npos) << won.out;
  EXPECT_EQ(won.out.find("wave 2:"), std::string::npos) << won.out;
  EXPECT_NE(won.out.find("level 3: won"), std::string::npos) << won.out;
  Outcome refused = WavestrikeWithErrors("play --headless --autoplay --level 2 --levels " + file + D());
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.out.find(file + ": level 2: band: the outer distance must be 0 or at least the inner one"),
            std::string::npos)
      << refused.out;

  // A table no level of which can be played stops the run before anything plays.
  std::ofstream(dir + "/broken.json") << "{\"levels\": [";
  Outcome broken = WavestrikeWithErrors("play --headless --frames 10 --levels " + dir + "/broken.json" + D());
  EXPECT_EQ(broken.code, 1);
  EXPECT_NE(broken.out.find(dir + "/broken.json: (file): is not valid JSON: parse error"), std::string::npos) << broken.out;
  EXPECT_EQ(broken.out.find("scene_loaded"), std::string::npos) << broken.out;
  Outcome missing = WavestrikeWithErrors("play --headless --frames 10 --levels " + dir + "/none.json" + D());
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.out.find(dir + "/none.json: (file): cannot be read"), std::string::npos) << missing.out;
  // A device with no end is refused at the size bound, not read until memory runs out.
  Outcome endless = WavestrikeWithErrors("play --headless --frames 10 --levels /dev/zero" + D());
  EXPECT_EQ(endless.code, 1);
  EXPECT_NE(endless.out.find("/dev/zero: (file): is larger than 4194304 bytes, the limit for this file"), std::string::npos)
      << endless.out;
  EXPECT_EQ(Wavestrike("play --headless --levels ''" + D()).code, 2);
}

}  // namespace
