// A child process plays the purchase loop on a real settings store: it buys coin packs one
// after another from the simulated store, each approved and paid in the frame after its
// request, and reports every purchase it saw paid through a pipe. The parent kills it with
// SIGKILL after a random delay, restarts the game on the same store (which pays what the
// store approved but the game had not paid) and checks that every approved purchase paid
// exactly once: every approval has its receipt saved, the coins saved equal the sum of the
// packs of those receipts, no purchase is left unfinished, and every purchase the child saw
// paid is among them.
//   purchase_crash_test [--kills N] [--seed S] [--dir D]
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "ads/CoinPacks.h"
#include "ads/PurchaseHandler.h"
#include "platform/SettingsStore.h"
#include "platform/Trace.h"
#include "platform/World.h"
#include "platform/purchases/PurchaseStore.h"
#include "platform/store/SqliteStore.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kChildFailed = -1;
constexpr int64_t kChildReady = 0;  // opened the store and paid what the last run left
// A purchase pays in the frame after its request: a child silent this long is stuck (or pays
// without saving receipts), and the round fails with a message instead of waiting on it.
constexpr int kWatchdogMillis = 30'000;

// One report of the child, waited for at most kWatchdogMillis; false when none came.
bool ReadReport(int fd, int64_t& n) {
  pollfd pfd{fd, POLLIN, 0};
  if (poll(&pfd, 1, kWatchdogMillis) != 1) return false;
  return read(fd, &n, sizeof n) == sizeof n;
}

// The pack bought under receipt number n: all five packs take turns.
int PackFor(int64_t n) { return static_cast<int>(n % kCoinPackCount) + 1; }

// Counts the payments a run makes.
struct PaidCounter : TraceSink {
  int paid = 0;
  void Write(const TraceEvent& e) override { paid += e.name == "coins_paid"; }
};

struct Game {
  std::unique_ptr<PaidCounter> payments = std::make_unique<PaidCounter>();
  std::unique_ptr<World> world;
};

// One run of the game on the store at `path`: the ads object with its purchase handler.
Game StartGame(const std::string& path, Log& open_log) {
  WorldOptions o;
  o.store = SqliteStore::Open(path, open_log);
  Game g;
  g.world = std::make_unique<World>(std::move(o));
  World& w = *g.world;
  InstallPurchaseStore(w, std::make_shared<SimulatedPurchaseStore>(w));
  w.traceSink = g.payments.get();
  GameObject& ads = w.CreateObject("Ads");
  ads.set_tag("ads_obj");
  ads.AddComponent<PurchaseHandler>();
  return g;
}

[[noreturn]] void RunChild(const std::string& path, int out) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  auto fail = [&] {
    int64_t marker = kChildFailed;
    (void)!write(out, &marker, sizeof marker);
    _exit(3);
  };
  Log log;
  Game g = StartGame(path, log);
  World& w = *g.world;
  if (!dynamic_cast<SqliteStore*>(&w.prefs()) || log.Count(LogLevel::Error) + log.Count(LogLevel::Warning) > 0) fail();
  w.Step();  // the handler starts: whatever an earlier run left unpaid pays here
  if (w.log().Count(LogLevel::Error) > 0) fail();
  const int64_t ready = kChildReady;
  if (write(out, &ready, sizeof ready) != sizeof ready) fail();
  GameObject* ads = w.FindWithTag("ads_obj");
  for (;;) {
    const int64_t next = w.prefs().GetInt(SimulatedPurchaseStore::kLastReceiptKey, 0) + 1;
    ads->SendMessage(fmt::format("buy_cash_pack_{}", PackFor(next)));
    w.Step();
    if (w.log().Count(LogLevel::Error) > 0) fail();
    if (w.prefs().HasKey(PurchaseHandler::ReceiptKey(fmt::format("r{}", next))))
      if (write(out, &next, sizeof next) != sizeof next) fail();
  }
}

struct Stats {
  int rounds_with_purchases = 0;
  int64_t reported = 0;
  int paid_at_restart = 0;        // killed between the approval and the payment
  int finished_at_restart = 0;    // killed between the payment and telling the store
};

class PurchaseCrashTest {
 public:
  PurchaseCrashTest(std::string path, uint64_t seed)
      : path_(std::move(path)), seed_(seed), rng_(seed), packs_(LoadCoinPacks()) {}

  bool Round(int round) {
    int fds[2];
    if (pipe(fds) != 0) return Fail(round, "no pipe");
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return Fail(round, "fork failed");
    if (pid == 0) {
      close(fds[0]);
      RunChild(path_, fds[1]);
    }
    close(fds[1]);
    // Most kills land among the purchases, timed from the moment the child is ready, so a
    // slow start (a sanitizer build, a busy machine) does not eat the window; one in eight
    // lands anywhere from the start, the restart's own payments included.
    const bool from_start = std::uniform_int_distribution<int>(0, 7)(rng_) == 0;
    std::vector<int64_t> reported;
    int64_t n;
    if (!from_start) {
      if (!ReadReport(fds[0], n) || n != kChildReady) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(fds[0]);
        return Fail(round, fmt::format("the child did not get ready within {} s", kWatchdogMillis / 1000));
      }
    }
    // Half of the rest wait for the first payment before the delay starts, so a machine slow
    // enough to miss the window (durable writes under disk contention) still kills among them.
    if (!from_start && std::uniform_int_distribution<int>(0, 1)(rng_) == 0) {
      if (ReadReport(fds[0], n)) reported.push_back(n);
      if (reported.empty() || reported.back() == kChildFailed) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(fds[0]);
        return Fail(round, reported.empty() ? fmt::format("the child saw no purchase paid with its receipt within {} s",
                                                          kWatchdogMillis / 1000)
                                            : "the child could not play cleanly");
      }
    }
    const int max_us = from_start ? 100'000 : 20'000;
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, max_us)(rng_)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    while (read(fds[0], &n, sizeof n) == sizeof n)
      if (n != kChildReady) reported.push_back(n);
    close(fds[0]);
    if (!reported.empty() && reported.back() == kChildFailed) return Fail(round, "the child could not play cleanly");
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) return Fail(round, "the child ended on its own");
    stats_.rounds_with_purchases += !reported.empty();
    stats_.reported += static_cast<int64_t>(reported.size());
    seen_paid_.insert(seen_paid_.end(), reported.begin(), reported.end());
    return Check(round);
  }

  // Restart the game once on what the child left, then check the books.
  bool Check(int round) {
    Log log;
    Game g = StartGame(path_, log);
    World& w = *g.world;
    if (!dynamic_cast<SqliteStore*>(&w.prefs()) || log.Count(LogLevel::Error) + log.Count(LogLevel::Warning) > 0)
      return Fail(round, "reopening the store complained");
    auto& store = dynamic_cast<SimulatedPurchaseStore&>(PurchaseStoreOf(w));
    for (const PurchaseResult& r : store.Unfinished())
      stats_.finished_at_restart += w.prefs().HasKey(PurchaseHandler::ReceiptKey(r.receipt));
    w.Step();
    stats_.paid_at_restart += g.payments->paid;
    if (w.log().Count(LogLevel::Error) > 0) return Fail(round, "the restart logged: " + w.log().entries().back().text);
    if (!store.Unfinished().empty()) return Fail(round, "a purchase is still unfinished after the restart");

    const int64_t last = w.prefs().GetInt(SimulatedPurchaseStore::kLastReceiptKey, 0);
    int64_t expected = 0;
    int missing = 0;
    for (int64_t id = 1; id <= last; ++id) {
      if (w.prefs().HasKey(PurchaseHandler::ReceiptKey(fmt::format("r{}", id))))
        expected += packs_.Pack(PackFor(id))->coins;
      else
        ++missing;
    }
    const int64_t coins = w.prefs().GetInt("total_coins", 0);
    if (coins != expected)
      return Fail(round, fmt::format("{} coins saved, the paid receipts are worth {}", coins, expected));
    for (int64_t id : seen_paid_)
      if (!w.prefs().HasKey(PurchaseHandler::ReceiptKey(fmt::format("r{}", id))))
        return Fail(round, fmt::format("purchase r{} was seen paid and its receipt is gone", id));
    // The number and the approval are recorded together: every number taken was approved.
    if (missing > 0) return Fail(round, fmt::format("{} approved purchases have no receipt", missing));
    return true;
  }

  const Stats& stats() const { return stats_; }

 private:
  bool Fail(int round, const std::string& what) {
    std::fprintf(stderr, "purchase_crash_test: kill %d (seed %llu): %s\n", round + 1,
                 static_cast<unsigned long long>(seed_), what.c_str());
    return false;
  }

  std::string path_;
  uint64_t seed_;
  std::mt19937_64 rng_;
  CoinPacks packs_;
  std::vector<int64_t> seen_paid_;
  Stats stats_;
};

int Main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  int kills = 100;
  uint64_t seed = std::random_device{}();
  std::string dir;
  CLI::App app{"Kills the game while it buys coin packs and checks that every approved purchase paid once."};
  app.add_option("--kills", kills, "How many times the game is killed")->check(CLI::Range(1, 1'000'000));
  app.add_option("--seed", seed, "Seed for the delays (printed on each run)");
  app.add_option("--dir", dir, "Folder for the store (default: a new temporary folder, removed after)");
  CLI11_PARSE(app, argc, argv);

  const bool own_dir = dir.empty();
  if (own_dir) {
    std::string tmpl = (fs::temp_directory_path() / "ws-purchase-crash-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
      std::perror("purchase_crash_test: mkdtemp");
      return 1;
    }
    dir = tmpl;
  }
  const std::string path = (fs::path(dir) / "saves" / "settings.sqlite").string();
  std::printf("purchase_crash_test: %d kills, seed %llu, store %s\n", kills, static_cast<unsigned long long>(seed),
              path.c_str());
  for (int n = 1; n <= kCoinPackCount; ++n)
    if (!LoadCoinPacks().Pack(n)) {
      std::fprintf(stderr, "purchase_crash_test: coin pack %d is not on sale in the shipped table\n", n);
      return 1;
    }

  const auto start = std::chrono::steady_clock::now();
  PurchaseCrashTest test(path, seed);
  bool ok = true;
  for (int i = 0; i < kills && ok; ++i) ok = test.Round(i);
  const Stats& s = test.stats();
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("purchase_crash_test: %lld purchases seen paid, %d kills after at least one, %d paid at a restart, "
              "%d already paid at a restart, %.1f s\n",
              static_cast<long long>(s.reported), s.rounds_with_purchases, s.paid_at_restart, s.finished_at_restart, secs);
  if (ok && s.rounds_with_purchases < kills / 4) {
    std::fprintf(stderr, "purchase_crash_test: only %d of %d kills came after a purchase; the test proved little\n",
                 s.rounds_with_purchases, kills);
    ok = false;
  }
  if (own_dir && ok) fs::remove_all(dir);
  if (!ok && own_dir) std::fprintf(stderr, "purchase_crash_test: store kept in %s\n", dir.c_str());
  std::puts(ok ? "purchase_crash_test: passed" : "purchase_crash_test: FAILED");
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace ws

int main(int argc, char** argv) { return ws::Main(argc, argv); }
