// Runs the real wavestrike executable the way a developer would.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Result {
  int code;
  std::string out;
};

Result Wavestrike(const std::string& args, const std::string& input = "") {
  std::string cmd = std::string(WAVESTRIKE_BINARY) + " " + args + " 2>/dev/null";
  if (!input.empty()) cmd = "printf '" + input + "' | " + cmd;
  FILE* p = popen(cmd.c_str(), "r");
  Result r{-1, {}};
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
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
      {"play --headless --frames 60" + D(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Wavestrike(c.args).code, c.code) << c.args;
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
  Result first = Wavestrike("play --headless --consent yes --frames 320 --events -" + D());
  EXPECT_NE(first.out.find(R"("event":"scene_loaded","frame":301,"name":"main_menu")"), std::string::npos);
  Result again = Wavestrike("play --headless --frames 320 --events -" + D());
  EXPECT_NE(again.out.find(R"("name":"main_menu")"), std::string::npos);
  EXPECT_EQ(again.out.find(R"("key":"PlayerConsent")"), std::string::npos);
}

TEST_F(CommandLineTest, AutoplayPlaysALevelToItsResult) {
  Result won = Wavestrike("play --headless --autoplay --level 3" + D());
  EXPECT_EQ(won.code, 0);
  EXPECT_NE(won.out.find("wave 0: "), std::string::npos) << won.out;
  EXPECT_NE(won.out.find("level 3: won"), std::string::npos) << won.out;
  Result lost = Wavestrike("play --headless --autoplay --level 3 --lose" + D());
  EXPECT_EQ(lost.code, 0);
  EXPECT_NE(lost.out.find("level 3: lost"), std::string::npos) << lost.out;
  EXPECT_EQ(Wavestrike("play --headless --autoplay --level 999" + D()).code, 1);
}

TEST_F(CommandLineTest, TheConsoleReachesALevelWithoutKnowingItsLayout) {
  // A tool finds the enemy by its behaviour, walks the player into its hearing and reads the
  // result; the level number is class-wide state.
  Result r = Wavestrike("play --headless --console --autoplay --level 3" + D(),
                        "get - GameManager.level_no\\nstep 3\\nfind EnemyController\\n"
                        "get Enemy EnemyController.hasFoundPlayer\\nteleport Enemy 50 0 50\\nteleport Player 50 0 52\\n"
                        "step 2\\n"
                        "get Enemy EnemyController.hasFoundPlayer\\nquit\\n");
  EXPECT_EQ(r.out, "3\nframe 3\n[\"Enemy\"]\nfalse\n[50.0,0.0,50.0]\n[50.0,0.0,52.0]\nframe 5\ntrue\nbye\n");
}

TEST_F(CommandLineTest, EventTraceGoesToStandardOutputAsJsonLines) {
  Result r = Wavestrike("play --headless --frames 2 --events -" + D());
  ASSERT_EQ(r.code, 0);
  EXPECT_NE(r.out.find(R"({"event":"scene_loaded","frame":0,"name":"first","index":0})"), std::string::npos)
      << r.out;
}

}  // namespace
