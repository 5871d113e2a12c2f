// `wavestrike balance` and the bot's skill flags, through the real program: a small report's
// every figure is worked out again here from the traces its runs left in DIR/runs/.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "GameProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace ws::test;

bool HaveMatplotlib() { return Shell("/usr/bin/python3 -c 'import matplotlib' >/dev/null 2>&1").code == 0; }

std::vector<json> Events(const fs::path& trace) {
  std::vector<json> events;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));
  return events;
}

// What a trace says, counted here without the program's reader.
struct Recount {
  bool finished = false, won = false;
  int level = 0, coins = 0, kills = 0, heads = 0, footsteps = 0;
  long frames = 0;
  std::vector<json> paid;
};

Recount Count(const fs::path& trace) {
  Recount c;
  long started = -1;
  for (const json& e : Events(trace)) {
    const std::string ev = e["event"];
    if (ev == "level_started") started = e["frame"], c.level = e["level"];
    if (ev == "level_result" && !c.finished) {
      c.finished = true;
      c.won = e["won"];
      c.frames = e["frame"].get<long>() - started;
    }
    if (ev == "coins_paid") c.coins += e["amount"].get<int>(), c.paid.push_back(e);
    if (ev == "enemy_died") ++c.kills;
    if (ev == "head_shot") ++c.heads;
    if (ev == "sound_played" && e["clip"] == "footstep") ++c.footsteps;
  }
  return c;
}

// One small report for the whole suite: levels 5 and 17 of the shipped table (17 is lost by some runs), three runs each.
struct BalanceTest : ::testing::Test {
  static inline fs::path dir;
  static inline Outcome run;
  static inline bool plotted = false;

  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() / ("wavestrike-balance-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    json table = json::parse(std::ifstream(WAVESTRIKE_CONTENT_DIR "/levels.json"));
    json kept = json::array();
    for (const json& L : table["levels"])
      if (L["level"] == 5 || L["level"] == 17) kept.push_back(L);
    table["levels"] = kept;
    std::ofstream(dir / "levels.json") << table.dump();
    plotted = HaveMatplotlib();
    run = Shell(std::string(WAVESTRIKE_BINARY) + " balance --runs 3 --jobs 2 --career-tries 2 --levels " +
                (dir / "levels.json").string() + " --out " + (dir / "report").string() +
                (plotted ? "" : " --no-plots") + " 2>&1");
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }

  static json Results() { return json::parse(std::ifstream(dir / "report" / "results.json")); }
};

TEST_F(BalanceTest, EveryRunsFiguresAreWhatItsTraceSays) {
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find("balance: runs 18/18"), std::string::npos) << run.out;  // the progress line
  const json doc = Results();
  ASSERT_EQ(doc["runs"].size(), 2u * 3 * 3);  // two levels, three skills, three runs

  // results.csv holds the same runs, line for line.
  std::ifstream csv(dir / "report" / "results.csv");
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "level,skill,run,seed,finished,won,seconds,coins,kills,head_shots,trace");

  struct Sum {
    int runs = 0, wins = 0, kills = 0, heads = 0;
    double coins = 0, won_seconds = 0;
  };
  std::map<std::pair<int, std::string>, Sum> sums;
  int heads = 0, losses = 0;
  for (const json& r : doc["runs"]) {
    const Recount c = Count(dir / "report" / r["trace"].get<std::string>());
    SCOPED_TRACE(r.dump());
    EXPECT_TRUE(c.finished);
    EXPECT_EQ(c.level, r["level"]);  // the run played the level it was asked for
    EXPECT_EQ(c.won, r["won"]);
    EXPECT_EQ(c.coins, r["coins"]);
    EXPECT_EQ(c.kills, r["kills"]);
    EXPECT_EQ(c.heads, r["head_shots"]);
    EXPECT_NEAR(c.frames / 60.0, r["seconds"].get<double>(), 1e-9);
    std::getline(csv, line);
    EXPECT_EQ(line.substr(0, line.find(',', line.find(',') + 1)),
              std::to_string(r["level"].get<int>()) + "," + r["skill"].get<std::string>());
    EXPECT_NE(line.find("," + std::to_string(c.coins) + "," + std::to_string(c.kills) + "," +
                        std::to_string(c.heads) + ","),
              std::string::npos)
        << line;
    Sum& s = sums[{r["level"], r["skill"]}];
    ++s.runs;
    s.coins += c.coins;
    s.kills += c.kills;
    s.heads += c.heads;
    if (c.won) ++s.wins, s.won_seconds += c.frames / 60.0;
    heads += c.heads;
    losses += !c.won;
  }
  EXPECT_GT(losses, 0);  // lost runs count in the win rate but not in the time to win
  EXPECT_GT(heads, 0);  // the weaker bots' stray aim finds heads: the share is not trivially 0

  ASSERT_EQ(doc["figures"].size(), sums.size());
  for (const json& f : doc["figures"]) {
    SCOPED_TRACE(f.dump());
    const Sum& s = sums.at({f["level"], f["skill"]});
    EXPECT_EQ(f["runs"], s.runs);
    EXPECT_EQ(f["wins"], s.wins);
    EXPECT_DOUBLE_EQ(f["win_rate"].get<double>(), static_cast<double>(s.wins) / s.runs);
    EXPECT_DOUBLE_EQ(f["coins"].get<double>(), s.coins / s.runs);
    EXPECT_DOUBLE_EQ(f["head_shot_share"].get<double>(), s.kills ? static_cast<double>(s.heads) / s.kills : 0);
    if (s.wins)
      EXPECT_NEAR(f["seconds_to_win"].get<double>(), s.won_seconds / s.wins, 1e-9);
    else
      EXPECT_TRUE(f["seconds_to_win"].is_null());
  }

  // The coins a player saves up winning each level once, against the shop's prices.
  double saved = 0;
  for (const json& at : doc["economy"]["coins_saved"]) {
    double won = 0;
    int n = 0;
    for (const json& r : doc["runs"])
      if (r["level"] == at["level"] && r["won"]) won += r["coins"].get<int>(), ++n;
    saved += n ? won / n : 0;
    EXPECT_NEAR(at["coins"].get<double>(), saved, 1e-6) << at.dump();
  }
  for (const json& g : doc["economy"]["goods"]) {
    const json& s = doc["economy"]["coins_saved"];
    json expect = nullptr;
    for (size_t i = 0; i < s.size() && expect.is_null(); ++i)
      if (s[i]["coins"].get<double>() >= g["price"].get<int>()) expect = static_cast<int>(i + 1);
    EXPECT_EQ(g["levels_to_afford"], expect) << g.dump();
  }
  EXPECT_EQ(doc["economy"]["goods"][0]["name"], "Rifle clipsize 2");
}

// The runs are played one after another in a few worker processes: played again with another
// number of workers, every run follows other runs than before, and its trace must not change,
// so nothing one world leaves in the process changes the next.
TEST_F(BalanceTest, ARunTracesTheSameWhicheverRunsCameBeforeItInItsWorker) {
  ASSERT_EQ(run.code, 0) << run.out;
  const fs::path again = dir / "again";
  const Outcome o = Shell(std::string(WAVESTRIKE_BINARY) + " balance --runs 3 --jobs 3 --no-career --no-plots --levels " +
                          (dir / "levels.json").string() + " --out " + again.string() + " 2>&1");
  ASSERT_EQ(o.code, 0) << o.out;
  int compared = 0;
  const json doc = Results();
  for (const json& r : doc["runs"]) {
    const std::string trace = r["trace"].get<std::string>();
    const std::string before = Slurp(dir / "report" / trace), now = Slurp(again / trace);
    ASSERT_FALSE(before.empty()) << trace;
    EXPECT_TRUE(before == now) << trace << " traced otherwise after other runs";
    ++compared;
  }
  EXPECT_EQ(compared, 18);
}

TEST_F(BalanceTest, TheCareerShopsBeforeEveryTryAndStopsWhereItIsStuck) {
  ASSERT_EQ(run.code, 0) << run.out;
  const json doc = Results();
  ASSERT_EQ(doc["career"].size(), 3u);
  bool shopped = false;
  for (const json& career : doc["career"]) {
    SCOPED_TRACE(career["skill"].get<std::string>());
    const json& tries = career["tries"];
    ASSERT_FALSE(tries.empty());
    int level = 5, attempt = 0;
    bool bought_any = false;
    for (const json& t : tries) {
      if (t["level"] != level) {
        EXPECT_EQ(level, 5);  // levels in order, the next only after a win
        level = t["level"];
        attempt = 0;
      }
      EXPECT_EQ(t["attempt"], ++attempt);
      const Recount c = Count(dir / "report" / t["trace"].get<std::string>());
      EXPECT_EQ(c.won, t["won"]);
      EXPECT_EQ(c.level, t["level"]);
      // What the shop took left the save with the coins the level then added to.
      int spent = 0;
      for (const json& b : t["bought"]) spent += b["price"].get<int>();
      if (!c.paid.empty()) {
        EXPECT_EQ(c.paid[0]["total"].get<int>() - c.paid[0]["amount"].get<int>(), t["coins_before"].get<int>() - spent);
      }
      // The policy: with no weapon affordable, the cheapest upgrade of the rifle (zoom, 100) first.
      if (!bought_any && t["coins_before"].get<int>() >= 100 && t["coins_before"].get<int>() < 500) {
        ASSERT_FALSE(t["bought"].empty()) << t.dump();
        EXPECT_EQ(t["bought"][0]["good"], "Rifle zoom 2");
        shopped = true;
      }
      if (t["coins_before"].get<int>() < 100) {
        EXPECT_TRUE(t["bought"].empty()) << t.dump();
      }
      bought_any |= !t["bought"].empty();
    }
    const json& last = tries.back();
    if (last["won"]) {
      EXPECT_TRUE(career["stuck_at"].is_null());
    } else {
      EXPECT_EQ(career["stuck_at"], last["level"]);
      EXPECT_EQ(last["attempt"], 2);
    }
  }
  EXPECT_TRUE(shopped);  // a level 5 won pays enough for the first upgrade

  std::ifstream csv(dir / "report" / "career.csv");
  std::string header;
  std::getline(csv, header);
  EXPECT_EQ(header, "skill,level,attempt,won,coins_before,bought,trace");
}

TEST_F(BalanceTest, TheReportPageShowsEveryPlot) {
  ASSERT_EQ(run.code, 0) << run.out;
  if (!plotted) GTEST_SKIP() << "/usr/bin/python3 has no matplotlib (scripts/setup.sh installs it): the page was not drawn";
  std::ifstream in(dir / "report" / "index.html");
  const std::string page((std::istreambuf_iterator<char>(in)), {});
  for (const char* png : {"win_rate.png", "time_to_win.png", "coins.png", "head_shots.png", "career.png"}) {
    SCOPED_TRACE(png);
    EXPECT_NE(page.find(std::string("src='") + png + "'"), std::string::npos);
    std::ifstream pic(dir / "report" / png, std::ios::binary);
    std::string magic(8, '\0');
    pic.read(magic.data(), 8);
    EXPECT_EQ(magic, "\x89PNG\r\n\x1a\n");
  }
  EXPECT_NE(page.find("Rifle zoom 2"), std::string::npos);  // the shop's table
}

TEST(BotSkillTest, EachSkillFlagChangesHowTheBotPlays) {
  const fs::path dir = fs::temp_directory_path() / ("wavestrike-botskill-" + std::to_string(::getpid()));
  auto play = [&](const std::string& flags) {
    fs::remove_all(dir);
    const Outcome o = Shell(std::string(WAVESTRIKE_BINARY) + " play --headless --autoplay --offline --level 5 --seed 7" +
                            " --data-dir " + (dir / "saves").string() + " --events " + (dir.string() + ".jsonl") + " " +
                            flags + " >/dev/null 2>&1");
    EXPECT_EQ(o.code, 0) << flags;
    Recount c = Count(dir.string() + ".jsonl");
    EXPECT_TRUE(c.finished) << flags;
    return c;
  };
  const Recount sharp = play("");
  EXPECT_TRUE(sharp.won);
  EXPECT_EQ(sharp.footsteps, 0);
  EXPECT_EQ(sharp.heads, 0);  // dead on the body's middle
  const Recount stray = play("--bot-aim-error 8");
  EXPECT_GT(stray.frames, sharp.frames);
  EXPECT_GT(stray.heads, 0);
  const Recount slow = play("--bot-reaction 60");
  EXPECT_GE(slow.frames, sharp.frames + 60);
  for (const char* walk : {"strafe", "advance"}) EXPECT_GT(play(std::string("--bot-walk ") + walk).footsteps, 0) << walk;
  fs::remove_all(dir);
  fs::remove(dir.string() + ".jsonl");
}

}  // namespace
