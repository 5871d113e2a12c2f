/*
 * Plays every playable level many times with bots of different skill and turns the event traces of
 * those runs into win rates, times, coins and an estimate of the shop economy. RunBalance plans
 * the runs; forked workers play them and report exit codes through a pipe, while the results
 * themselves come back from the trace files on disk. The optional careers then run as separate
 * game processes, one thread per task, with one save per skill carried from level to level and
 * CareerShop spending its coins before each try. The forked stage ends before any of these threads
 * starts. The JSON and CSV files are written last, and a Python script may draw a report from that
 * folder.
 */
#include "app/Balance.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Runner.h"
#include "level/LevelContent.h"
#include "menus/WeaponsContent.h"
#include "platform/ContentDir.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/store/DataDir.h"
#include "platform/store/SqliteStore.h"
#include "startup/SavedKeys.h"

// POSIX leaves this declaration to the program. RunProcess passes it on so that a child inherits
// the environment.
extern char** environ;

namespace ws {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Turns the trace's frame numbers into seconds: 90 frames are 1.5 s.
constexpr double kFramesPerSecond = 60;

// One `play` run: the level, the bot and where its trace and saves go.
struct PlannedRun {
  int level = 0;
  // Points into RunBalance's list of skills, which must outlive the run and must not be resized
  // meanwhile.
  const BalanceSkill* skill = nullptr;
  uint64_t seed = 1;
  fs::path trace, log, data_dir;  // data_dir: a career's saves (a lone run keeps its save in memory)
};

// Builds the command line of a career's run, which needs a process and a save folder of its own.
// Bot and level settings added here belong in OptionsOf too, or careers and lone runs would play
// under different terms.
std::vector<std::string> PlayArguments(const PlannedRun& r, const BalanceOptions& opt) {
  std::vector<std::string> a = {"play", "--headless", "--autoplay", "--offline", "--consent", "yes",
                                "--level", std::to_string(r.level), "--seed", std::to_string(r.seed),
                                "--data-dir", r.data_dir.string(), "--events", r.trace.string(),
                                "--bot-aim-error", fmt::format("{}", r.skill->bot.aim_error),
                                "--bot-reaction", std::to_string(r.skill->bot.reaction_frames),
                                "--bot-walk", r.skill->bot.walk};
  if (!opt.levels.empty()) a.insert(a.end(), {"--levels", opt.levels});
  return a;
}

// Runs `program args...` with its output in `log`; the exit status, or -1 when it did not run
// or did not exit by itself.
int RunProcess(const std::string& program, const std::vector<std::string>& args, const fs::path& log) {
  // argv points into these strings, so the list must be complete before the pointers are taken and
  // must stay unchanged until the spawn returns.
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : all) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // The child reads end-of-file at once instead of waiting on a terminal. The actions run in the
  // order they are added: standard output must already be the log when standard error is
  // duplicated from it.
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  // A name without a slash is looked up in PATH, which lets a plain "python3" work. The call
  // returns its error number rather than setting errno.
  const int rc = posix_spawnp(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) return -1;
  int status = 0;
  // A signal can interrupt the wait before the child has ended, so only other errors give up.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // A child killed by a signal has no exit status and counts as -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What one run plays, as options to the game itself (the same as PlayArguments says).
PlayOptions OptionsOf(const PlannedRun& r, const BalanceOptions& opt) {
  // The run's log is not among the options: the worker hands RunPlay a stream on it instead.
  PlayOptions p;
  p.headless = true;
  p.autoplay = true;
  p.offline = true;
  p.consent = true;
  p.level = r.level;
  p.seed = r.seed;
  p.in_memory_store = true;  // a fresh save thrown away afterwards: nothing need reach the disk
  p.events = r.trace.string();
  p.bot = r.skill->bot;
  p.levels = opt.levels;
  return p;
}

// Plays the planned runs in `jobs` worker processes, each playing its share one run after
// another (a world per run, on a fresh save kept in memory), so that each worker reads the
// content and decodes the pictures and clips once rather than once a run.
// `done(i, code)` hears of each run as it ends; a run whose worker died has code -1.
void PlayInWorkers(const std::vector<PlannedRun>& planned, const BalanceOptions& opt, int jobs,
                   const std::function<void(size_t, int)>& done) {
  // Sent through the pipe as raw bytes. Both ends are the same program after a fork, so size and
  // layout agree.
  struct Ended {
    uint32_t index;
    int32_t code;
  };
  // Without a pipe nothing is played, yet each run is still reported once, with -1.
  int ends[2];
  if (::pipe(ends) != 0) {
    for (size_t i = 0; i < planned.size(); ++i) done(i, -1);
    return;
  }
  // Text still buffered at the fork would be copied into each worker and could come out more than
  // once.
  std::cout.flush();
  std::cerr.flush();
  std::vector<pid_t> workers;
  // At least one worker, and no more than there are runs. With an empty plan the single worker
  // finds nothing to play and exits.
  const size_t n = static_cast<size_t>(std::max(1, std::min<int>(jobs, static_cast<int>(planned.size()))));
  for (size_t j = 0; j < n; ++j) {
    // If the fork fails no worker takes share j, and its runs are reported as -1 at the end.
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ends[0]);
      // Worker j takes every n-th run, so long levels are spread over the workers. With 3 workers
      // and 10 runs, worker 0 plays 0, 3, 6 and 9. No run is given to two workers.
      for (size_t i = j; i < planned.size(); i += n) {
        const PlannedRun& r = planned[i];
        int code = -1;
        {
          // The inner block closes the log before the message is sent, so the log is complete by
          // the time the parent hears of the run.
          std::ofstream log(r.log);
          std::istringstream none;
          code = RunPlay(OptionsOf(r, opt), none, log, log);
        }
        const Ended msg{static_cast<uint32_t>(i), code};
        // Once a message cannot be sent the worker stops, and the rest of its share goes unheard.
        if (::write(ends[1], &msg, sizeof msg) != sizeof msg) break;
      }
      ::_exit(0);  // the parent's buffers and handlers are not this process's to run
    }
    if (pid > 0) workers.push_back(pid);
  }
  ::close(ends[1]);
  // Marks the runs whose message arrived, to find those a dead worker left behind.
  std::vector<bool> heard(planned.size(), false);
  // The read below returns 0 only when no process holds the write end any more. That is why the
  // parent closes its own copy first; otherwise it would wait forever after the last worker exits.
  Ended msg{};
  // Each message is smaller than the pipe's atomic size, so workers' writes never interleave.
  for (ssize_t got; (got = ::read(ends[0], &msg, sizeof msg)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    // A read error, a partial message or an index outside the plan ends the listening; runs not
    // heard by then get -1 below.
    if (got != sizeof msg || msg.index >= planned.size()) break;
    heard[msg.index] = true;
    done(msg.index, msg.code);
  }
  ::close(ends[0]);
  // Waits for each worker so that none stays behind as a zombie.
  for (pid_t pid : workers) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // Covers runs lost to a failed fork or a dead worker, so the caller's per-run entries are all
  // filled in.
  for (size_t i = 0; i < planned.size(); ++i)
    if (!heard[i]) done(i, -1);
}

// Runs every task on `jobs` threads, each task one process at a time.
void RunAll(std::vector<std::function<void()>>& tasks, int jobs) {
  // The shared counter hands each task index to exactly one thread, so a free thread takes the
  // next task and no lock is needed.
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (int j = 0; j < std::max(1, jobs); ++j)
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < tasks.size();) tasks[i]();
    });
  // The threads use the local counter and the caller's task list by reference, so they must end
  // before this returns.
  for (std::thread& t : pool) t.join();
}

// The progress line: rewritten in place on a terminal, a line every tenth of the way otherwise.
class Progress {
 public:
  Progress(std::ostream& err, std::string what, size_t total)
      : err_(err), what_(std::move(what)), total_(total), tty_(isatty(STDERR_FILENO)) {}
  // Career threads call this at the same time, so the lock covers both the count and the printing.
  void Done(const std::string& last) {
    std::lock_guard lock(mutex_);
    ++done_;
    if (tty_) {
      // The carriage return goes back to the start of the line, and the escape code clears what a
      // longer previous text would leave at the end.
      err_ << fmt::format("\rbalance: {} {}/{} ({})\033[K", what_, done_, total_, last) << std::flush;
      if (done_ == total_) err_ << "\n";
    } else if (done_ == total_ || done_ * 10 / total_ != (done_ - 1) * 10 / total_) {
      // Reached when the whole-number tenth changes. Of 25 runs the third prints, since 30/25 is 1
      // while 20/25 is 0; the second does not. The last one prints in any case.
      err_ << fmt::format("balance: {} {}/{} ({})\n", what_, done_, total_, last) << std::flush;
    }
  }

 private:
  std::ostream& err_;
  std::string what_;
  size_t total_, done_ = 0;
  bool tty_;
  std::mutex mutex_;
};

// A trace that cannot be opened reads like an empty one: the result keeps its defaults and does
// not count as finished.
RunResult ReadRunFile(const fs::path& path) {
  std::ifstream in(path);
  return ReadRunTrace(in);
}

// The two figures that exist only for wins are written as null when there was none, so that "never
// won" is not mistaken for zero seconds or zero coins.
Json FiguresJson(const LevelFigures& f) {
  Json j = {{"level", f.level}, {"skill", f.skill}, {"runs", f.runs}, {"wins", f.wins}, {"win_rate", f.win_rate}};
  j["seconds_to_win"] = f.seconds_to_win ? Json(*f.seconds_to_win) : Json(nullptr);
  j["coins"] = f.coins;
  j["coins_when_won"] = f.coins_when_won ? Json(*f.coins_when_won) : Json(nullptr);
  j.update({ {"kills", f.kills}, {"head_shots", f.head_shots}, {"head_shot_share", f.head_shot_share}});
  return j;
}

// Something the shop sells, with what the saves hold once it is bought.
struct Good {
  std::string name;
  int weapon = 0;
  std::string stat;  // empty: the weapon itself
  int level = 0;     // the upgrade level it buys
  int price = 0;
};

// A weapon without a price is not listed itself, but its upgrades are.
std::vector<Good> Goods(const WeaponsContent& shop) {
  std::vector<Good> goods;
  for (const ShopWeaponData& w : shop.weapons) {
    if (w.price) goods.push_back({w.name, w.number, "", 0, *w.price});
    // Prices are indexed by the level reached, and the initial level is already owned. With
    // initial 1, final 3 and four prices, levels 2 and 3 are listed at prices[2] and prices[3]. A
    // shorter price list cuts the levels off early.
    for (const UpgradeData& u : w.upgrades)
      for (int k = u.initial + 1; k <= u.final && k < static_cast<int>(u.prices.size()); ++k)
        goods.push_back({fmt::format("{} {} {}", w.name, u.stat, k), w.number, u.stat, k, u.prices[k]});
  }
  return goods;
}

// Coins of a player who wins every level once, in order: what a won run of each level pays,
// over every skill that won it, saved up against the price of everything the shop sells, and
// the levels it takes to afford each. A level no bot won pays nothing here and is listed.
Json Economy(const std::vector<RunResult>& runs, const std::vector<int>& numbers, const WeaponsContent& shop) {
  // Kept as a sum and a count, so that the mean weighs each won run equally, whichever skill won
  // it.
  std::map<int, std::pair<double, int>> won;  // level: coins, wins
  for (const RunResult& r : runs)
    if (r.won) {
      won[r.level].first += r.coins;
      ++won[r.level].second;
    }
  Json per_level = Json::array(), saved = Json::array(), never_won = Json::array();
  double total = 0;
  std::vector<double> cumulative;
  for (int level : numbers) {
    auto it = won.find(level);
    // A level is in the map only after a win, so the divisor is never zero. Two wins paying 100
    // and 140 give 120.
    const double coins = it == won.end() ? 0 : it->second.first / it->second.second;
    if (it == won.end()) never_won.push_back(level);
    total += coins;
    // Entry i is the total after the first i + 1 playable levels.
    cumulative.push_back(total);
    per_level.push_back({{"level", level}, {"coins", coins}});
    saved.push_back({{"level", level}, {"coins", total}});
  }
  Json goods = Json::array();
  for (const Good& g : Goods(shop)) {
    // Stays null when even the coins of all levels together do not reach the price.
    Json levels = nullptr;
    for (size_t i = 0; i < cumulative.size(); ++i)
      if (cumulative[i] >= g.price) {
        // A count of levels played, not a level number; the two differ when numbers are missing
        // from the list. If levels pay 50, 0 and 70, the totals are 50, 50 and 120, and a price of
        // 100 takes 3 levels. Each good is judged alone, without subtracting earlier purchases.
        levels = static_cast<int>(i + 1);
        break;
      }
    goods.push_back({{"name", g.name}, {"weapon", g.weapon}, {"stat", g.stat}, {"level", g.level},
                     {"price", g.price}, {"levels_to_afford", levels}});
  }
  return {{"coins_per_won_level", per_level}, {"coins_saved", saved}, {"never_won", never_won}, {"goods", goods}};
}

// Quotes a field only when a comma, quote or line break would upset the row, and doubles the
// quotes inside it.
std::string Csv(const std::string& s) {
  if (s.find_first_of(",\"\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

bool WriteFile(const fs::path& path, const std::string& text, std::ostream& err) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
  // Closing flushes the buffered text, so the check below also catches a write that fails only at
  // the end, such as on a full disk.
  f.close();
  if (!f) {
    err << "wavestrike: balance: could not write " << path.string() << "\n";
    return false;
  }
  return true;
}

// A script named in the options is taken without checking. Otherwise the places around the
// executable are tried in order, and the last resort is relative to the current folder.
std::string PlotScript(const BalanceOptions& opt) {
  if (!opt.plot_script.empty()) return opt.plot_script;
  const fs::path exe = ExecutableDir();
  for (const fs::path& p : {exe / "tools" / "balance_report.py", exe / ".." / "share" / "wavestrike" / "balance_report.py",
                            exe / ".." / ".." / "tools" / "balance_report.py"}) {
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.lexically_normal().string();
  }
  return "tools/balance_report.py";
}

}  // namespace

// The order here is the order of the runs and careers, and of the skills within a level in the
// figures. The last entry keeps the bot's default settings.
std::vector<BalanceSkill> BalanceSkills() {
  return {
      {"novice", {8.0f, 40, "advance"}},
      {"casual", {4.0f, 20, "strafe"}},
      {"sharp", {}},
  };
}

RunResult ReadRunTrace(std::istream& trace) {
  RunResult r;
  // Negative means no start seen yet, since frame 0 is a valid start.
  long started = -1;
  for (std::string line; std::getline(trace, line);) {
    // Parsing without exceptions turns a broken line, such as one cut off when a run died, into a
    // value that is not an object, and it is skipped.
    const Json e = Json::parse(line, nullptr, false);
    if (!e.is_object()) continue;
    const std::string ev = e.value("event", "");
    const long frame = e.value("frame", 0L);
    if (ev == "level_started") {
      // A later start resets the clock, so the time counts from the latest start before the
      // result.
      started = frame;
      r.level = e.value("level", r.level);
    } else if (ev == "level_result" && !r.finished) {
      // Only the first result counts; later ones are passed over by the condition above.
      r.finished = true;
      r.won = e.value("won", false);
      r.level = e.value("level", r.level);
      // A start at frame 120 and a result at frame 1920 give 30 s. Without a start the time keeps
      // its default.
      if (started >= 0) r.seconds = (frame - started) / kFramesPerSecond;
    } else if (ev == "coins_paid" && e.value("reason", "") != "purchase") {
      // Purchases are left out, so this is what the run earned and not the balance it ended with.
      r.coins += e.value("amount", 0);
    } else if (ev == "enemy_died") {
      ++r.kills;
    } else if (ev == "head_shot") {
      ++r.head_shots;
    }
  }
  return r;
}

// Each pass buys at most one thing and then reads the save again, so the next choice sees what the
// last purchase left. The first locked weapon in shop order comes first; if it is too dear, the
// cheapest next upgrade of the weapon in hand is tried, not a cheaper weapon further on. It ends
// when neither can be bought.
std::vector<Bought> CareerShop(SettingsStore& prefs, const WeaponsContent& shop) {
  std::vector<Bought> bought;
  for (;;) {
    const int coins = prefs.GetInt(keys::kTotalCoins, keys::defaults::kCoinsRead);
    const ShopWeaponData* next = nullptr;
    for (const ShopWeaponData& w : shop.weapons)
      if (w.price && prefs.GetInt(keys::WeaponsUnlocked(w.number), 0) != keys::defaults::kWeaponUnlocked) {
        next = &w;
        break;
      }
    if (next && coins >= *next->price) {
      // The weapon is unlocked and put in hand in the same call, so the following passes upgrade
      // it and the next run carries it. A failed purchase ends the shopping, as the same choice
      // would otherwise come up again without end.
      if (!keys::SpendCoins(prefs, *next->price,
                            {{keys::WeaponsUnlocked(next->number), keys::defaults::kWeaponUnlocked},
                             {keys::kWeaponSel1, next->number}}))
        break;
      bought.push_back({next->name, *next->price});
      continue;
    }
    const int in_hand = prefs.GetInt(keys::kWeaponSel1, keys::defaults::kWeaponSel1);
    // A weapon in hand that the shop does not know gives null: no upgrade is found and the
    // shopping ends.
    const ShopWeaponData* w = shop.Weapon(in_hand);
    const UpgradeData* cheapest = nullptr;
    int cheapest_level = 0;
    if (w)
      for (const UpgradeData& u : w->upgrades) {
        // The level on offer is one above the saved one, or above the initial one if none is
        // saved. A saved 2 offers level 3 at prices[3], unless that is past the final level or the
        // price list.
        const int level = prefs.GetInt(keys::WeaponStat(w->number, u.stat), u.initial) + 1;
        if (level > u.final || level >= static_cast<int>(u.prices.size())) continue;
        // The strict comparison lets the first of equally cheap upgrades win.
        if (!cheapest || u.prices[level] < cheapest->prices[cheapest_level]) {
          cheapest = &u;
          cheapest_level = level;
        }
      }
    if (!cheapest || coins < cheapest->prices[cheapest_level]) break;
    const int price = cheapest->prices[cheapest_level];
    if (!keys::SpendCoins(prefs, price, {{keys::WeaponStat(w->number, cheapest->stat), cheapest_level}})) break;
    bought.push_back({fmt::format("{} {} {}", w->name, cheapest->stat, cheapest_level), price});
  }
  return bought;
}

std::vector<LevelFigures> ComputeFigures(const std::vector<RunResult>& runs) {
  std::vector<LevelFigures> figures;
  // Run parallel to figures, one entry each, and grow together with it. Sorting has to wait until
  // they have been used.
  std::vector<double> won_seconds, won_coins;
  for (const RunResult& r : runs) {
    auto it = std::find_if(figures.begin(), figures.end(),
                           [&](const LevelFigures& f) { return f.level == r.level && f.skill == r.skill; });
    if (it == figures.end()) {
      LevelFigures f;
      f.level = r.level;
      f.skill = r.skill;
      figures.push_back(f);
      won_seconds.push_back(0);
      won_coins.push_back(0);
      // Adding an element may move the vector's storage, so the iterator is taken afresh.
      it = figures.end() - 1;
    }
    LevelFigures& f = *it;
    const size_t at = it - figures.begin();
    ++f.runs;
    // Holds a sum until the second loop divides it by the number of runs.
    f.coins += r.coins;
    f.kills += r.kills;
    f.head_shots += r.head_shots;
    if (r.won) {
      ++f.wins;
      won_seconds[at] += r.seconds;
      won_coins[at] += r.coins;
    }
  }
  for (size_t i = 0; i < figures.size(); ++i) {
    LevelFigures& f = figures[i];
    // A figure is created by its first run, so the count is at least 1. Three wins in four runs
    // give 0.75.
    f.win_rate = static_cast<double>(f.wins) / f.runs;
    if (f.wins > 0) {
      f.seconds_to_win = won_seconds[i] / f.wins;
      f.coins_when_won = won_coins[i] / f.wins;
    }
    f.coins /= f.runs;
    f.head_shot_share = f.kills > 0 ? static_cast<double>(f.head_shots) / f.kills : 0;
  }
  // The stable sort keeps the skills of one level in the order in which the runs first showed
  // them.
  std::stable_sort(figures.begin(), figures.end(),
                   [](const LevelFigures& a, const LevelFigures& b) { return a.level < b.level; });
  return figures;
}

int RunBalance(const BalanceOptions& opt, std::ostream& out, std::ostream& err) {
  const LevelContent levels = LoadLevelContent(opt.levels);
  std::vector<int> numbers;
  // Playable levels count from 1, and a number without a level is left out, so the list may have
  // gaps.
  for (int n = 1; n < static_cast<int>(levels.levels.size()); ++n)
    if (levels.Level(n)) numbers.push_back(n);
  if (numbers.empty()) {
    for (const std::string& e : levels.errors) err << "wavestrike: balance: " << e << "\n";
    err << "wavestrike: balance: no level can be played\n";
    return 1;
  }
  const WeaponsContent shop = LoadWeaponsContent();
  // Shop errors are reported but do not stop the runs, unlike having no playable level.
  for (const std::string& e : shop.errors) err << "wavestrike: balance: " << e << "\n";

  const fs::path dir = opt.out;
  std::error_code ec;
  fs::create_directories(dir / "runs", ec);
  if (ec) {
    err << "wavestrike: balance: could not make " << (dir / "runs").string() << ": " << ec.message() << "\n";
    return 1;
  }
  const std::string exe = fs::path(ExecutableDir()) / "wavestrike";
  // Planned runs hold pointers to these entries, so the list stays fixed until the careers are
  // over.
  const std::vector<BalanceSkill> skills = BalanceSkills();

  // Every level by every skill, N times, each run on a fresh save of its own.
  std::vector<PlannedRun> planned;
  for (int level : numbers)
    for (const BalanceSkill& s : skills)
      for (int run = 1; run <= opt.runs; ++run) {
        PlannedRun r;
        r.level = level;
        r.skill = &s;
        // Level 3, run 7 gets 3007 whichever skill plays, so the skills meet the same seeds.
        // Levels do not share seeds up to 1000 runs each.
        r.seed = static_cast<uint64_t>(level) * 1000 + run;
        const std::string name = fmt::format("L{:02}-{}-{:03}", level, s.name, run);
        r.trace = dir / "runs" / (name + ".jsonl");
        r.log = dir / "runs" / (name + ".log");
        planned.push_back(r);
      }
  // Sized beforehand because runs end in any order, and each writes to the slot of its place in
  // the plan.
  std::vector<RunResult> results(planned.size());
  std::vector<int> codes(planned.size());
  Progress progress(err, "runs", planned.size());
  // This callback runs in the parent, one call at a time, so it may write to the results without a
  // lock.
  PlayInWorkers(planned, opt, opt.jobs, [&](size_t i, int code) {
    const PlannedRun& r = planned[i];
    codes[i] = code;
    RunResult res = ReadRunFile(r.trace);
    // The plan's level replaces the trace's, so a run that died before its level started is still
    // counted under the right one.
    res.level = r.level;
    res.skill = r.skill->name;
    // The run number is the innermost loop of the plan: with 5 runs per level and skill, index 7
    // is run 3.
    res.run = static_cast<int>(i % opt.runs) + 1;
    res.seed = r.seed;
    res.trace = fs::relative(r.trace, dir).string();
    results[i] = res;
    progress.Done(fmt::format("level {} {} #{}: {}", r.level, r.skill->name, res.run,
                              !res.finished ? "no result" : res.won ? "won" : "lost"));
  });
  int failed = 0;
  for (size_t i = 0; i < planned.size(); ++i)
    if (codes[i] != 0 || !results[i].finished) {
      // Only the first five are described, but all are counted for the summary and the exit
      // status.
      if (failed++ < 5)
        err << "wavestrike: balance: " << planned[i].trace.string() << ": the run "
            << (codes[i] != 0 ? fmt::format("ended with status {}", codes[i]) : std::string("showed no result"))
            << " (see " << planned[i].log.string() << ")\n";
    }

  // The careers: each skill plays the levels in order on one save, shopping before every try.
  struct CareerTry {
    int level, attempt;
    bool won;
    int coins_before;
    Json bought;
    std::string trace;
  };
  // One list per skill, made before the threads start. Each task appends only to its own list, so
  // no lock is needed. Without careers it stays empty.
  std::vector<std::vector<CareerTry>> careers(opt.career ? skills.size() : 0);
  if (opt.career) {
    Progress career_progress(err, "careers", skills.size());
    std::vector<std::function<void()>> career_tasks;
    for (size_t s = 0; s < skills.size(); ++s)
      career_tasks.push_back([&, s] {
        const fs::path cdir = dir / "runs" / ("career-" + skills[s].name);
        std::error_code e;
        // Removes the save and traces of an earlier career, so that the skill starts as a new
        // player.
        fs::remove_all(cdir, e);
        fs::create_directories(cdir, e);
        // The save as the game's first start leaves it (the starting coins and kit), so that
        // the shop's first look sees what a new player has.
        RunProcess(exe, {"play", "--headless", "--offline", "--consent", "yes", "--frames", "2", "--data-dir",
                         (cdir / "data").string()},
                   cdir / "first-start.log");
        for (int level : numbers) {
          bool won = false;
          // A level is tried until it is won or the allowed tries are used up.
          for (int attempt = 1; attempt <= opt.career_tries && !won; ++attempt) {
            CareerTry t{level, attempt, false, 0, Json::array(), {}};
            {
              // The store is closed at the end of this block, before the game process opens the
              // same save. The log is declared first so that it outlives the store.
              Log quiet;
              std::unique_ptr<SettingsStore> prefs = SqliteStore::Open(PlayerStorePath((cdir / "data").string()), quiet);
              // Read before shopping, so it shows what the player had to spend.
              t.coins_before = prefs->GetInt(keys::kTotalCoins, keys::defaults::kCoinsRead);
              for (const Bought& b : CareerShop(*prefs, shop)) t.bought.push_back({{"good", b.good}, {"price", b.price}});
            }
            PlannedRun r;
            r.level = level;
            r.skill = &skills[s];
            // Level 3, try 2 gives 100302. The try is part of the seed, so a repeat is not played
            // on the same one.
            r.seed = 100000 + static_cast<uint64_t>(level) * 100 + attempt;
            const std::string name = fmt::format("L{:02}-try{}", level, attempt);
            r.trace = cdir / (name + ".jsonl");
            r.log = cdir / (name + ".log");
            r.data_dir = cdir / "data";
            // The exit status is not needed: a run that breaks off leaves no result in its trace
            // and counts as a lost try.
            RunProcess(exe, PlayArguments(r, opt), r.log);
            const RunResult res = ReadRunFile(r.trace);
            t.won = won = res.finished && res.won;
            t.trace = fs::relative(r.trace, dir).string();
            careers[s].push_back(std::move(t));
          }
          if (!won) break;  // stuck: a player who never pays goes no further
        }
        career_progress.Done(fmt::format("{}: {} tries", skills[s].name, careers[s].size()));
      });
    // Each skill is one task because its tries build on one save and must follow each other; only
    // different skills play side by side.
    RunAll(career_tasks, opt.jobs);
  }

  // The raw results and the figures.
  const std::vector<LevelFigures> figures = ComputeFigures(results);
  Json doc;
  Json jskills = Json::array();
  for (const BalanceSkill& s : skills)
    jskills.push_back({{"name", s.name},
                       {"aim_error", s.bot.aim_error},
                       {"reaction_frames", s.bot.reaction_frames},
                       {"walk", s.bot.walk}});
  doc["runs_per_level"] = opt.runs;
  doc["skills"] = jskills;
  doc["levels"] = numbers;
  Json jruns = Json::array();
  // The columns must keep the order of the values formatted below.
  std::string csv = "level,skill,run,seed,finished,won,seconds,coins,kills,head_shots,trace\n";
  for (const RunResult& r : results) {
    jruns.push_back({{"level", r.level}, {"skill", r.skill}, {"run", r.run}, {"seed", r.seed},
                     {"finished", r.finished}, {"won", r.won}, {"seconds", r.seconds}, {"coins", r.coins},
                     {"kills", r.kills}, {"head_shots", r.head_shots}, {"trace", r.trace}});
    csv += fmt::format("{},{},{},{},{},{},{:.4f},{},{},{},{}\n", r.level, r.skill, r.run, r.seed, r.finished ? 1 : 0,
                       r.won ? 1 : 0, r.seconds, r.coins, r.kills, r.head_shots, Csv(r.trace));
  }
  doc["runs"] = jruns;
  Json jfig = Json::array();
  for (const LevelFigures& f : figures) jfig.push_back(FiguresJson(f));
  doc["figures"] = jfig;
  doc["economy"] = Economy(results, numbers, shop);
  Json jcareers = Json::array();
  std::string career_csv = "skill,level,attempt,won,coins_before,bought,trace\n";
  for (size_t s = 0; s < careers.size(); ++s) {
    Json tries = Json::array();
    std::optional<int> stuck;
    for (const CareerTry& t : careers[s]) {
      tries.push_back({{"level", t.level}, {"attempt", t.attempt}, {"won", t.won}, {"coins_before", t.coins_before},
                       {"bought", t.bought}, {"trace", t.trace}});
      std::string bought;
      // Joined with semicolons so that all purchases of a try fit in one cell.
      for (const Json& b : t.bought) bought += (bought.empty() ? "" : "; ") + b.value("good", "");
      career_csv += fmt::format("{},{},{},{},{},{},{}\n", skills[s].name, t.level, t.attempt, t.won ? 1 : 0,
                                t.coins_before, Csv(bought), Csv(t.trace));
    }
    // A career ends early only after a level's last try is lost, so a lost final entry names the
    // level where it got stuck.
    if (!careers[s].empty() && !careers[s].back().won) stuck = careers[s].back().level;
    jcareers.push_back({{"skill", skills[s].name},
                        {"tries_per_level", opt.career_tries},
                        {"stuck_at", stuck ? Json(*stuck) : Json(nullptr)},
                        {"tries", tries}});
  }
  doc["career"] = jcareers;
  doc["failed_runs"] = failed;
  // The first file that cannot be written ends the command, and the ones after it are not tried.
  if (!WriteFile(dir / "results.json", doc.dump(1) + "\n", err) || !WriteFile(dir / "results.csv", csv, err) ||
      !WriteFile(dir / "career.csv", career_csv, err))
    return 1;
  out << "balance: " << results.size() << " runs of " << numbers.size() << " levels; results in "
      << (dir / "results.json").string() << "\n";

  if (opt.plots) {
    const std::string script = PlotScript(opt);
    std::string python = opt.python;
    if (python.empty()) python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    // Comes after the results are written and closed, because the script gets nothing but their
    // folder.
    const int rc = RunProcess(python, {script, dir.string()}, dir / "report.log");
    if (rc != 0) {
      err << "wavestrike: balance: the report page could not be drawn: " << python << " " << script
          << (rc < 0 ? " did not run" : fmt::format(" ended with status {}", rc)) << " (see "
          << (dir / "report.log").string() << "; scripts/setup.sh installs python3-matplotlib)\n";
      return 1;
    }
    out << "balance: report in " << (dir / "index.html").string() << "\n";
  }
  // Checked last, so that a few failed runs change the exit status but still leave the results and
  // the report.
  if (failed > 0) {
    err << "wavestrike: balance: " << failed << " of " << planned.size() << " runs had no result\n";
    return 1;
  }
  return 0;
}

}  // namespace ws
