#pragma once
// `wavestrike balance`: every level played many times by bots of several skills, each run a
// `play --headless --autoplay` process of its own with its own data folder and its own trace,
// a few at a time; then a career, a bot playing the levels in order on one save and shopping
// between them. What the traces say goes to DIR as results.json, results.csv and career.csv,
// and a plotting script turns those into DIR/index.html with its pictures.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/BotSkill.h"
#include "menus/WeaponsContent.h"
#include "platform/SettingsStore.h"

namespace ws {

struct BalanceOptions {
  int runs = 10;               // runs of every level by every skill
  int jobs = 4;                // processes at a time
  std::string levels;          // level table every run plays; empty: the shipped one
  std::string out = "balance";  // the report's folder
  bool career = true;          // also play the career
  int career_tries = 5;        // attempts at one level before the career bot gives up there
  bool plots = true;           // run the plotting script
  std::string plot_script;     // empty: tools/balance_report.py found beside the program
  std::string python;          // empty: the system's /usr/bin/python3 (where Debian's matplotlib is), else python3
};

struct BalanceSkill {
  std::string name;
  BotSkill bot;
};

// The bots every level is played by, weakest first; the last is the game's own autoplay bot.
std::vector<BalanceSkill> BalanceSkills();

// What one run's trace says about its level.
struct RunResult {
  int level = 0;
  std::string skill;
  int run = 0;
  uint64_t seed = 0;
  std::string trace;      // the events file, relative to the report folder
  bool finished = false;  // the level showed a result
  bool won = false;
  double seconds = 0;     // from the level's start to its result, in game frames at 60 a second
  int coins = 0;          // paid for the level (purchases are not counted)
  int kills = 0;
  int head_shots = 0;
};

// Reads a run's JSON-lines trace. Lines that are not JSON objects are skipped.
RunResult ReadRunTrace(std::istream& trace);

// One level played by one skill, over all its runs.
struct LevelFigures {
  int level = 0;
  std::string skill;
  int runs = 0;
  int wins = 0;
  double win_rate = 0;
  std::optional<double> seconds_to_win;  // mean over the won runs
  double coins = 0;                      // mean over all runs
  std::optional<double> coins_when_won;  // mean over the won runs
  int kills = 0;
  int head_shots = 0;
  double head_shot_share = 0;            // head shots / kills
};

std::vector<LevelFigures> ComputeFigures(const std::vector<RunResult>& runs);

// The career bot's shop visit: the next weapon on sale when the coins cover it (bought and put
// in hand, as the shop does), otherwise the cheapest next upgrade of the weapon in hand that
// they cover; again until nothing is affordable. It buys through the saves as the shop's
// buttons do. Returns what it bought, in order, with the prices paid.
struct Bought {
  std::string good;
  int price = 0;
};
std::vector<Bought> CareerShop(SettingsStore& prefs, const WeaponsContent& shop);

// Runs the report; returns the process exit status.
int RunBalance(const BalanceOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ws
