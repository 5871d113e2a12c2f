// How the real program ends a run and what it prints on the way: the log level switch, the
// summary line and exit status for lost saves or a lost trace, a trace that survives a kill,
// where the content comes from, and its version.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace ws::test;

struct RunEndTest : ::testing::Test {
  fs::path dir;
  void SetUp() override { dir = ScratchDir("end"); }
  void TearDown() override { fs::remove_all(dir); }

  // `prefix` goes before the program in a shell command line (variables, `ulimit`).
  Outcome Wavestrike(const std::string& args, const std::string& prefix = "") {
    return ws::test::Wavestrike(args, dir / "stderr.txt", prefix);
  }
  std::string Saves() const { return " --data-dir " + (dir / "saves").string(); }
};

TEST_F(RunEndTest, TheLogLevelSwitchDecidesWhichLinesAreShownAndEachNamesItsSource) {
  struct Case {
    std::string flags;
    bool debug, warnings;
  };
  const Case cases[] = {
      {"", false, true},
      {"--log-level error", false, false},
      {"--log-level debug", true, true},
      {"--debug-build", true, true},
      {"--debug-build --log-level warning", false, true},
  };
  const std::regex sourced(R"(^(debug|info|warning|error) \[[A-Za-z_0-9]+\]: .+|^wavestrike: .+)");
  for (const Case& c : cases) {
    fs::remove_all(dir / "saves");
    // The first run's defaults write the debug line "dddd"; the menu's ads object warns.
    Outcome r = Wavestrike("play --headless --consent yes --frames 400 --offline " + c.flags + Saves());
    EXPECT_EQ(r.code, 0) << c.flags << "\n" << r.err;
    EXPECT_NE(r.out.find("scene main_menu"), std::string::npos) << c.flags;
    EXPECT_EQ(r.err.find("debug [preloadingscene]: dddd\n") != std::string::npos, c.debug) << c.flags << "\n" << r.err;
    EXPECT_EQ(r.err.find("\nwarning [") != std::string::npos || r.err.rfind("warning [", 0) == 0, c.warnings)
        << c.flags << "\n" << r.err;
    for (const std::string& line : LinesOf(r.err)) EXPECT_TRUE(std::regex_match(line, sourced)) << line;
  }
}

// Runs the program with no file allowed to grow (root ignores file modes, not this limit):
// the store cannot take a single write. Its error stream is a pipe, which the limit spares.
Outcome WithoutFileGrowth(const std::vector<std::string>& args) {
  Outcome r;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return r;
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a refused write then fails with EFBIG instead of ending the process
    const rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    dup2(pipe_fds[1], 2);
    close(pipe_fds[0]);
    freopen("/dev/null", "w", stdout);
    std::vector<char*> argv{const_cast<char*>(WAVESTRIKE_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(WAVESTRIKE_BINARY, argv.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  std::array<char, 4096> buf;
  for (ssize_t n; (n = read(pipe_fds[0], buf.data(), buf.size())) > 0;) r.err.append(buf.data(), static_cast<size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST_F(RunEndTest, ARunWhoseSavesCannotBeWrittenSaysSoAtItsEndAndExitsWithThree) {
  ASSERT_EQ(Wavestrike("play --headless --frames 5" + Saves()).code, 0);
  Outcome r = WithoutFileGrowth({"play", "--headless", "--autoplay", "--level", "3", "--offline", "--data-dir",
                                 (dir / "saves").string()});
  EXPECT_EQ(r.code, 3) << r.err;
  const auto lines = LinesOf(r.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(std::regex_search(lines.back(), std::regex("^wavestrike: [0-9]+ saves? (failed|were not kept)")))
      << lines.back();
}

TEST_F(RunEndTest, ATraceThatCannotBeWrittenIsAnErrorWithItsOwnStatus) {
  Outcome r = Wavestrike("play --headless --frames 30 --events /dev/full" + Saves());
  EXPECT_EQ(r.code, 4) << r.err;
  EXPECT_NE(r.err.find("wavestrike: cannot write the event trace to /dev/full (No space left on device)\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("wavestrike: the event trace is incomplete"), std::string::npos) << r.err;
  // A clean trace ends with the run's summary event.
  r = Wavestrike("play --headless --frames 30 --offline --events " + (dir / "t.jsonl").string() + Saves());
  EXPECT_EQ(r.code, 0) << r.err;
  const auto lines = LinesOf(Slurp(dir / "t.jsonl"));
  ASSERT_FALSE(lines.empty());
  const auto last = nlohmann::json::parse(lines.back());
  EXPECT_EQ(last["event"], "run_ended");
  EXPECT_EQ(last["exit_code"], 0);
}

TEST_F(RunEndTest, ARunKilledEarlyLeavesTheTraceOfWhatItSaved) {
  const fs::path trace = dir / "t.jsonl", store = dir / "saves" / "settings.sqlite-wal";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const std::string data = (dir / "saves").string(), events = trace.string();
    execl(WAVESTRIKE_BINARY, WAVESTRIKE_BINARY, "play", "--headless", "--offline", "--frames", "100000000",
          "--data-dir", data.c_str(), "--events", events.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Killed once the store holds its first keys (its write-ahead log has grown).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::error_code ec;
  while (std::chrono::steady_clock::now() < deadline && !(fs::file_size(store, ec) > 0 && !ec))
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(fs::file_size(store, ec) > 0) << "the run saved nothing within 20 s";
  const auto lines = LinesOf(Slurp(trace));
  size_t written = 0;
  for (const std::string& line : lines) {
    const auto e = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(e.is_discarded()) << "a torn line: " << line;
    written += e["event"] == "setting_written";
  }
  EXPECT_GT(written, 0u) << lines.size() << " lines";
}

TEST_F(RunEndTest, TheContentFolderComesFromTheFlagOrTheEnvironment) {
  fs::create_directories(dir / "empty");
  const std::string empty = (dir / "empty").string();
  struct Case {
    std::string prefix, flags;
  };
  const Case cases[] = {{"", "--content-dir " + empty}, {"WAVESTRIKE_CONTENT_DIR=" + empty, ""}};
  for (const Case& c : cases) {
    Outcome r = Wavestrike("play --headless --autoplay --level 3 --offline " + c.flags + Saves(), c.prefix);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find(empty + "/levels.json"), std::string::npos) << r.err;
  }
  EXPECT_EQ(Wavestrike("play --headless --frames 1 --content-dir " + (dir / "absent").string() + Saves()).code, 2);
}

TEST_F(RunEndTest, VersionIsPrintedWithTheProgramsName) {
  Outcome r = Wavestrike("--version");
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(std::regex_match(r.out, std::regex("wavestrike [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << r.out;
}

}  // namespace

// What the store's opening found reaches the trace, so a damaged save is told there too: the
// rows read back out of it and where the file went.
TEST_F(RunEndTest, TheTraceTellsHowTheSavesWereFound) {
  auto opened = [&](const Outcome& r) {
    for (const std::string& line : LinesOf(r.out)) {
      auto e = nlohmann::json::parse(line, nullptr, false);
      if (e.is_object() && e.value("event", "") == "store_opened") return e;
    }
    return nlohmann::json();
  };
  Outcome fresh = Wavestrike("play --headless --frames 2 --events -" + Saves());
  ASSERT_EQ(fresh.code, 0) << fresh.err;
  EXPECT_EQ(opened(fresh).value("state", ""), "created") << fresh.out;
  Outcome again = Wavestrike("play --headless --frames 2 --events -" + Saves());
  nlohmann::json loaded = opened(again);
  EXPECT_EQ(loaded.value("state", ""), "loaded") << again.out;
  EXPECT_TRUE(loaded["moved_to"].is_null());

  // One byte of the header (the write format at offset 18) makes the file refuse every write.
  const fs::path db = dir / "saves" / "settings.sqlite";
  ASSERT_TRUE(fs::exists(db));
  {
    std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(18);
    f.put(static_cast<char>(0x7f));
  }
  Outcome damaged = Wavestrike("play --headless --frames 2 --events -" + Saves());
  nlohmann::json rescued = opened(damaged);
  EXPECT_EQ(rescued.value("state", ""), "rescued") << damaged.out << damaged.err;
  EXPECT_GT(rescued.value("rows_rescued", 0), 0);
  ASSERT_TRUE(rescued["moved_to"].is_string());
  EXPECT_TRUE(fs::exists(rescued["moved_to"].get<std::string>()));
}
