// A child process opens the settings store and writes without end; it reports through a pipe
// when the store is open and, after each set returns, the write's number. The parent kills it
// with SIGKILL, reopens the store and checks that every reported write is there, then starts
// the next child on the same file. Kills are placed against what the child has reported, not
// against the clock alone, so a busy machine that opens the store slowly still gets most
// kills in the middle of writing.
//   crash_test [--kills N] [--seed S] [--dir D]
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/store/SqliteStore.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kChildFailed = UINT64_MAX;
constexpr uint64_t kChildOpened = UINT64_MAX - 1;
// Only a child that is stuck takes this long to say anything; the round fails then.
constexpr int kWatchdogMillis = 120'000;

// One write of the run: a single set, or a batch of keys that must land together.
using Write = std::vector<PrefWrite>;

uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// Write number n of a run, the same in parent and child. Most writes overwrite a few keys
// (some of which change type); one in sixteen adds a key of its own, and one in sixteen adds
// two in one batch (a purchase and its receipt).
Write WriteNumber(uint64_t seed, uint64_t n) {
  const uint64_t h = Mix(seed ^ Mix(n));
  const unsigned slot = h % 16;
  const unsigned kind = slot < 12 ? slot / 4 : slot < 14 ? (h >> 40) % 3 : 3;
  std::string key = slot < 4    ? fmt::format("int.{}", slot)
                    : slot < 8  ? fmt::format("float.{}", slot)
                    : slot < 12 ? fmt::format("string.{}", slot)
                    : slot < 14 ? std::string("changes type")
                                : fmt::format("once.{}", n);
  switch (kind) {
    case 0: return {{key, static_cast<int>(h >> 32)}};
    case 1: return {{key, std::bit_cast<float>(static_cast<uint32_t>(h >> 16))}};  // any bits, NaNs too
    case 2: {
      std::string s = fmt::format("write {} 'q\" ✓ ", n);
      s.append((h >> 24) % 200, static_cast<char>('a' + n % 26));
      return {{key, s}};
    }
    default:
      if (slot == 15) return {{key, static_cast<int>(n)}, {fmt::format("receipt.{}", n), fmt::format("paid {}", n)}};
      return {{key, static_cast<int>(n)}};
  }
}

bool Identical(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

std::string Describe(const PrefValue* v) {
  if (!v) return "(absent)";
  if (auto* f = std::get_if<float>(v)) return fmt::format("float bits {:#010x}", std::bit_cast<uint32_t>(*f));
  return fmt::format("{} {}", PrefTypeName(TypeOf(*v)), PrefValueText(*v));
}

bool Clean(const Log& log) { return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error) == 0; }

[[noreturn]] void RunChild(const std::string& path, uint64_t seed, uint64_t first, int out) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a parent that died
  auto fail = [&] {
    uint64_t marker = kChildFailed;
    (void)!write(out, &marker, sizeof marker);
    _exit(3);
  };
  Log log;
  log.sink = [](const LogEntry& e) { std::fprintf(stderr, "child %s: %s\n", LogLevelName(e.level), e.text.c_str()); };
  auto store = SqliteStore::Open(path, log);
  if (!dynamic_cast<SqliteStore*>(store.get()) || !Clean(log)) fail();
  const uint64_t opened = kChildOpened;
  if (write(out, &opened, sizeof opened) != sizeof opened) fail();
  bool failed = false;
  store->onError = [&](const std::string& m) {
    std::fprintf(stderr, "child error: %s\n", m.c_str());
    failed = true;
  };
  for (uint64_t n = first;; ++n) {
    if (!store->SetMany(WriteNumber(seed, n)) || failed) fail();
    if (write(out, &n, sizeof n) != sizeof n) fail();
  }
}

struct Stats {
  int rounds_with_writes = 0;
  uint64_t acknowledged = 0;
  int unreported_write_kept = 0;
  int checks = 0;
  int kills_during_open = 0;
};

class CrashTest {
 public:
  CrashTest(std::string path, uint64_t seed) : path_(std::move(path)), seed_(seed), rng_(seed) {}

  // One child, one kill, one check; false (with the reason printed) on any fault.
  bool Round(int round) {
    int fds[2];
    if (pipe(fds) != 0) return Fail(round, "no pipe");
    const uint64_t first = next_;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return Fail(round, "fork failed");
    if (pid == 0) {
      close(fds[0]);
      RunChild(path_, seed_, first, fds[1]);
    }
    close(fds[1]);
    const auto forked = std::chrono::steady_clock::now();

    // One kill in four lands at a random moment of the open (the fresh store's creation, the
    // first connection), scaled by how long opening has taken so far. The others wait for
    // the child's first acknowledged write and then for a short random delay; now and then a
    // long one, so the log grows far enough to be checkpointed while the child writes.
    std::vector<uint64_t> reported;
    bool opened = false;
    auto read_one = [&]() -> bool {
      pollfd pfd{fds[0], POLLIN, 0};
      if (poll(&pfd, 1, kWatchdogMillis) != 1) return false;
      uint64_t n;
      if (read(fds[0], &n, sizeof n) != sizeof n) return false;
      if (n == kChildOpened) {
        opened = true;
        const int64_t took = Micros(std::chrono::steady_clock::now() - forked);
        open_micros_ = open_measured_ ? (3 * open_micros_ + took) / 4 : took;
        open_measured_ = true;
      } else {
        reported.push_back(n);
      }
      return true;
    };
    const bool during_open = std::uniform_int_distribution<int>(0, 3)(rng_) == 0;
    if (during_open) {
      const int64_t window = open_micros_ + open_micros_ / 2;
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int64_t>(0, window)(rng_)));
    } else {
      while (reported.empty())
        if (!read_one()) {
          kill(pid, SIGKILL);
          waitpid(pid, nullptr, 0);
          close(fds[0]);
          return Fail(round, "the child reported neither an open store nor a write");
        }
      const bool long_round = std::uniform_int_distribution<int>(0, 7)(rng_) == 0;
      const int max_us = long_round ? 400'000 : 15'000;
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, max_us)(rng_)));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    uint64_t n;
    while (read(fds[0], &n, sizeof n) == sizeof n) {
      if (n == kChildOpened)
        opened = true;
      else
        reported.push_back(n);
    }
    close(fds[0]);
    stats_.kills_during_open += !opened;
    if (!reported.empty() && reported.back() == kChildFailed) return Fail(round, "the child could not open or write the store cleanly");
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) return Fail(round, "the child ended on its own");
    for (size_t i = 0; i < reported.size(); ++i)
      if (reported[i] != first + i) return Fail(round, "reports out of order");

    for (uint64_t r : reported)
      for (PrefWrite& w : WriteNumber(seed_, r)) model_.insert_or_assign(w.key, w.value);
    // The write after the last reported one may have been saved without being reported.
    const uint64_t pending_n = first + reported.size();
    const Write pending = WriteNumber(seed_, pending_n);
    stats_.acknowledged += reported.size();
    stats_.rounds_with_writes += !reported.empty();
    next_ = pending_n + 1;
    return Check(round, &pending);
  }

  // Every reported value is in the store, nothing else is, and it opened without complaint.
  bool Check(int round, const Write* pending) {
    ++stats_.checks;
    Log log;
    auto store = SqliteStore::Open(path_, log);
    if (!dynamic_cast<SqliteStore*>(store.get()) || !Clean(log))
      return Fail(round, "reopening complained: " + (log.entries().empty() ? "" : log.entries().front().text));
    if (pending) {
      size_t landed = 0;
      for (const PrefWrite& w : *pending) {
        const PrefValue* got = store->Find(w.key);
        landed += got && Identical(*got, w.value);
      }
      if (landed != 0 && landed != pending->size())
        return Fail(round, fmt::format("a batch landed in part: {} of {} keys", landed, pending->size()));
      if (landed != 0) {
        for (const PrefWrite& w : *pending) model_.insert_or_assign(w.key, w.value);
        ++stats_.unreported_write_kept;
      }
    }
    for (auto& [key, want] : model_) {
      const PrefValue* got = store->Find(key);
      if (!got || !Identical(*got, want))
        return Fail(round, fmt::format("\"{}\" holds {}, last saved {}", key, Describe(got), Describe(&want)));
    }
    if (store->size() != model_.size())
      return Fail(round, fmt::format("the store holds {} keys, {} were saved", store->size(), model_.size()));
    return true;
  }

  const Stats& stats() const { return stats_; }

 private:
  static int64_t Micros(std::chrono::steady_clock::duration d) {
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
  }
  bool Fail(int round, const std::string& what) {
    std::fprintf(stderr, "crash_test: kill %d (seed %llu): %s\n", round + 1,
                 static_cast<unsigned long long>(seed_), what.c_str());
    return false;
  }

  std::string path_;
  uint64_t seed_;
  std::mt19937_64 rng_;
  uint64_t next_ = 0;
  std::map<std::string, PrefValue> model_;
  Stats stats_;
  // How long the child takes from fork to an open store (a running average of the rounds that
  // waited for it); it sets the window of the kills aimed at the open.
  int64_t open_micros_ = 5'000;
  bool open_measured_ = false;
};

int Main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // keep our lines in order with the child's
  int kills = 200;
  uint64_t seed = std::random_device{}();
  std::string dir;
  CLI::App app{"Kills a process writing settings and checks that every saved write survives."};
  app.add_option("--kills", kills, "How many times the writer is killed")->check(CLI::Range(1, 1'000'000));
  app.add_option("--seed", seed, "Seed for the delays and the written values (printed on each run)");
  app.add_option("--dir", dir, "Folder for the store (default: a new temporary folder, removed after)");
  CLI11_PARSE(app, argc, argv);

  const bool own_dir = dir.empty();
  if (own_dir) {
    std::string tmpl = (fs::temp_directory_path() / "ws-crash-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
      std::perror("crash_test: mkdtemp");
      return 1;
    }
    dir = tmpl;
  }
  const std::string path = (fs::path(dir) / "saves" / "settings.sqlite").string();
  std::printf("crash_test: %d kills, seed %llu, store %s\n", kills, static_cast<unsigned long long>(seed), path.c_str());

  const auto start = std::chrono::steady_clock::now();
  CrashTest test(path, seed);
  bool ok = true;
  for (int i = 0; i < kills && ok; ++i) ok = test.Round(i);
  const Stats& s = test.stats();
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("crash_test: %d checks, %llu acknowledged writes, %d kills after at least one write, "
              "%d kills before the store was open, %d unreported writes found saved, %.1f s\n",
              s.checks, static_cast<unsigned long long>(s.acknowledged), s.rounds_with_writes,
              s.kills_during_open, s.unreported_write_kept, secs);
  // Kills that all land before the first write would check nothing.
  if (ok && s.rounds_with_writes < kills / 4) {
    std::fprintf(stderr, "crash_test: only %d of %d kills came after a write; the test proved little\n",
                 s.rounds_with_writes, kills);
    ok = false;
  }
  if (own_dir && ok) fs::remove_all(dir);
  if (!ok && own_dir) std::fprintf(stderr, "crash_test: store kept in %s\n", dir.c_str());
  std::puts(ok ? "crash_test: passed" : "crash_test: FAILED");
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace ws

int main(int argc, char** argv) { return ws::Main(argc, argv); }
