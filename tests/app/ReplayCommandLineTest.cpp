// `play --record` and `play --replay`: a replay's trace is the recorded run's, byte for byte,
// and a file the game cannot play is refused with a message naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "LoopbackServer.h"

namespace {

namespace fs = std::filesystem;
using namespace ws::test;

void WriteLines(const fs::path& p, const std::vector<std::string>& lines) {
  std::ofstream out(p, std::ios::binary);
  for (const std::string& l : lines) out << l << "\n";
}

class Replays : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override { dir = ScratchDir("replay"); }
  void TearDown() override { fs::remove_all(dir); }

  Outcome Wavestrike(const std::string& args) { return ws::test::Wavestrike(args, dir / "stderr.txt"); }
  // Records a bot's run of a level (the default run: its own saves, the local site served).
  void RecordLevel(int level) {
    Outcome r = Wavestrike("play --headless --autoplay --level " + std::to_string(level) + " --data-dir " +
                           (dir / "saves").string() + " --events " + (dir / "recorded.jsonl").string() +
                           " --record " + (dir / "run.replay").string());
    ASSERT_EQ(r.code, 0) << r.err;
  }
  Outcome Replay(const fs::path& file, const std::string& trace = "replayed.jsonl") {
    return Wavestrike("play --headless --replay " + file.string() + " --events " + (dir / trace).string());
  }
};

class EveryLevel : public Replays, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, ABotRunReplaysToTheSameTrace) {
  RecordLevel(GetParam());
  const std::string recorded = Slurp(dir / "recorded.jsonl");
  ASSERT_NE(recorded.find("\"event\":\"level_result\""), std::string::npos);
  // Nothing may be left on the network or the disk for the replay: its saves are the file's.
  fs::remove_all(dir / "saves");
  Outcome r = Replay(dir / "run.replay");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(Slurp(dir / "replayed.jsonl") == recorded) << "the replay of level " << GetParam() << " traced otherwise";
  EXPECT_FALSE(fs::exists(dir / "saves"));
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 31));

// The comparison sees a lost answer or a lost starting save: each changes the replay's trace.
TEST_F(Replays, ADroppedRecordedAnswerOrSaveChangesTheReplay) {
  // A second run of level 2 starts from the saves the first left (coins, unlocked levels).
  RecordLevel(2);
  RecordLevel(2);
  const std::vector<std::string> lines = LinesOf(Slurp(dir / "run.replay"));
  ASSERT_GT(lines.size(), 3u);
  ASSERT_EQ(Replay(dir / "run.replay").code, 0);
  ASSERT_TRUE(Slurp(dir / "replayed.jsonl") == Slurp(dir / "recorded.jsonl"));

  size_t answers = 0;
  for (size_t i = 2; i < lines.size(); ++i) {
    if (lines[i].find("\"kind\":\"http\"") == std::string::npos) continue;
    ++answers;
    std::vector<std::string> dropped = lines;
    dropped.erase(dropped.begin() + static_cast<long>(i));
    WriteLines(dir / "dropped.replay", dropped);
    Replay(dir / "dropped.replay", "dropped.jsonl");
    EXPECT_FALSE(Slurp(dir / "dropped.jsonl") == Slurp(dir / "recorded.jsonl")) << "line " << i + 1 << " was dropped";
  }
  EXPECT_GE(answers, 3u);

  // The start line holds the saves at open: without them the second run starts as a first.
  std::string start = lines[1];
  const size_t rows = start.find("\"rows\":{");
  ASSERT_NE(rows, std::string::npos);
  const size_t close = start.find("},\"keeps\"", rows);
  ASSERT_NE(close, std::string::npos);
  start.replace(rows, close - rows, "\"rows\":{");
  std::vector<std::string> fresh = lines;
  fresh[1] = start;
  WriteLines(dir / "fresh.replay", fresh);
  Replay(dir / "fresh.replay", "fresh.jsonl");
  EXPECT_FALSE(Slurp(dir / "fresh.jsonl") == Slurp(dir / "recorded.jsonl"));
}

// The date the game read and the console's commands are played again from the file: a
// weekend's ad setting stays the weekend's, and the console answers as it did.
TEST_F(Replays, TheDateReadAndAConsoleSessionReplay) {
  ws::LoopbackServer server;
  server.Body("/config.json", R"({"Priority": 1})");
  // 2026-12-26 is a Saturday: a priority of 1 becomes the weekend setting.
  const std::string run = "play --headless --consent yes --frames 120 --date 2026-12-26 --config-url " +
                          server.Url("/config.json") + " --data-dir " + (dir / "saves").string() + " --events " +
                          (dir / "recorded.jsonl").string() + " --record " + (dir / "run.replay").string();
  ASSERT_EQ(Wavestrike(run).code, 0);
  const std::string recorded = Slurp(dir / "recorded.jsonl");
  ASSERT_NE(recorded.find("\"event\":\"remote_config\",\"frame\""), std::string::npos);
  ASSERT_EQ(Replay(dir / "run.replay").code, 0);
  EXPECT_TRUE(Slurp(dir / "replayed.jsonl") == recorded);
  // The same file with the clock read three days earlier, a Wednesday: the setting differs.
  std::vector<std::string> lines = LinesOf(Slurp(dir / "run.replay"));
  size_t clocks = 0;
  for (std::string& l : lines) {
    auto j = nlohmann::ordered_json::parse(l);
    if (j.value("kind", "") != "clock") continue;
    ++clocks;
    j["t"] = j["t"].get<int64_t>() - 3 * 86400;
    l = j.dump();
  }
  ASSERT_GE(clocks, 1u);
  WriteLines(dir / "wednesday.replay", lines);
  ASSERT_EQ(Replay(dir / "wednesday.replay", "wednesday.jsonl").code, 0);
  EXPECT_FALSE(Slurp(dir / "wednesday.jsonl") == recorded);

  // A console session: its lines come from the file, not from standard input.
  {
    std::ofstream in(dir / "commands.txt");
    in << "step 330\nscene\npress Canvas/MainMenu/Play\nstep 5\ntouch down 0 200 200\nstep 2\n"
          "touch up 0 200 200\nstep 3\npref levels_unlocked\nquit\n";
  }
  fs::remove_all(dir / "saves");
  Outcome live = Wavestrike("play --console --consent yes --data-dir " + (dir / "saves").string() + " --events " +
                            (dir / "console.jsonl").string() + " --record " + (dir / "console.replay").string() +
                            " < " + (dir / "commands.txt").string());
  ASSERT_EQ(live.code, 0) << live.err;
  ASSERT_NE(live.out.find("main_menu"), std::string::npos) << live.out;
  Outcome again = Wavestrike("play --replay " + (dir / "console.replay").string() + " --events " +
                             (dir / "console-replayed.jsonl").string() + " < /dev/null");
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.out, live.out);
  EXPECT_TRUE(Slurp(dir / "console-replayed.jsonl") == Slurp(dir / "console.jsonl"));
}

// A level table named on the command line is played from the recorded text: the replay does
// not need the file, nor see what became of it.
TEST_F(Replays, ALevelTableFromTheCommandLinePlaysFromItsRecordedText) {
  fs::copy_file(fs::path(WAVESTRIKE_CONTENT_DIR) / "levels.json", dir / "levels.json");
  const std::string run = "play --headless --autoplay --level 2 --levels " + (dir / "levels.json").string() +
                          " --data-dir " + (dir / "saves").string() + " --events " + (dir / "recorded.jsonl").string() +
                          " --record " + (dir / "run.replay").string();
  ASSERT_EQ(Wavestrike(run).code, 0);
  { std::ofstream(dir / "levels.json") << "{\"levels\": []}"; }  // what the file holds now
  ASSERT_EQ(Replay(dir / "run.replay").code, 0);
  EXPECT_TRUE(Slurp(dir / "replayed.jsonl") == Slurp(dir / "recorded.jsonl"));
}

TEST_F(Replays, AFileOfAnotherVersionOrAMalformedLineIsRefusedByName) {
  RecordLevel(1);
  std::vector<std::string> lines = LinesOf(Slurp(dir / "run.replay"));
  ASSERT_GT(lines.size(), 3u);
  const std::string first = lines[0];
  const size_t at = first.find("\"version\":\"");
  ASSERT_NE(at, std::string::npos);
  const std::string ours = first.substr(at + 11, first.find('"', at + 11) - at - 11);

  struct Case {
    std::string name;
    size_t line;         // 0-based line replaced
    std::string text;
    std::string message;  // what the error says after the file's name
  };
  const Case cases[] = {
      {"old", 0, "{\"replay\":1,\"version\":\"0.0.1\"}",
       "line 1: recorded by wavestrike 0.0.1 (replay format 1); this is wavestrike " + ours},
      {"format", 0, "{\"replay\":2,\"version\":\"" + ours + "\"}", "line 1: recorded by wavestrike " + ours + " (replay format 2)"},
      {"notjson", 3, "{\"frame\":5,\"kind\":", "line 4: not a JSON object"},
      {"noframe", 2, "{\"kind\":\"clock\",\"call\":1,\"t\":5}", "line 3: no frame"},
      {"kind", 2, "{\"frame\":0,\"kind\":\"weather\"}", "line 3: unknown kind \"weather\""},
      {"input", 2, "{\"frame\":0,\"kind\":\"input\",\"type\":\"nose\"}", "line 3: not an input step"},
      {"start", 1, "{\"kind\":\"input\"}", "line 2: the second line must be the run's start"},
      {"options", 1, "{\"kind\":\"start\",\"options\":{\"seed\":\"many\"}}", "line 2: the run's start is not readable"},
      {"status", 2, "{\"frame\":0,\"kind\":\"http\",\"request\":1,\"body\":\"\",\"status\":\"ok\"}",
       "line 3: a field of the wrong type"},
      {"body", 2, "{\"frame\":0,\"kind\":\"http\",\"request\":1,\"body\":\"not base64!\"}",
       "line 3: the answer's body is not base64"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> edited = lines;
    edited[c.line] = c.text;
    const fs::path file = dir / (c.name + ".replay");
    WriteLines(file, edited);
    Outcome r = Replay(file, c.name + ".jsonl");
    EXPECT_EQ(r.code, 1) << c.name;
    EXPECT_NE(r.err.find("wavestrike: " + file.string() + " " + c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_FALSE(fs::exists(dir / (c.name + ".jsonl"))) << c.name << ": a refused replay plays nothing";
  }
}

}  // namespace
