// The game as a whole process, the way `balance` and a player's shell run it: start-up to the
// first frame, and level 10 played by the bot from start-up to exit.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace ws {
namespace {

namespace fs = std::filesystem;

// Runs the game with `args` and its output thrown away; its exit status.
int RunGame(std::vector<std::string> args) {
  args.insert(args.begin(), WAVESTRIKE_BINARY);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&io);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path Scratch(const char* name) {
  return fs::temp_directory_path() / (std::string("ws_bench_") + name + "_" + std::to_string(::getpid()));
}

// From exec to exit after one frame of the first scene, on saves made by an earlier run.
void BM_ProcessStartup(benchmark::State& state) {
  const fs::path data = Scratch("startup");
  RunGame({"play", "--headless", "--offline", "--frames", "1", "--data-dir", data.string()});
  for (auto _ : state)
    if (RunGame({"play", "--headless", "--offline", "--frames", "1", "--data-dir", data.string()}) != 0)
      state.SkipWithError("the game did not exit cleanly");
  fs::remove_all(data);
}
BENCHMARK(BM_ProcessStartup)->Unit(benchmark::kMillisecond)->UseRealTime();

// Level 10 played by the bot as `balance` plays it: a process of its own on a fresh save,
// through the first scene and the menu, to its result.
void BM_ProcessLevel10(benchmark::State& state) {
  const fs::path data = Scratch("level"), trace = Scratch("level.jsonl");
  double game_seconds = 0;
  for (auto _ : state) {
    fs::remove_all(data);
    if (RunGame({"play", "--headless", "--autoplay", "--offline", "--consent", "yes", "--level", "10", "--seed", "1",
                 "--data-dir", data.string(), "--events", trace.string()}) != 0) {
      state.SkipWithError("the level did not end cleanly");
      break;
    }
    std::ifstream in(trace);
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty()) last = line;
    game_seconds += nlohmann::json::parse(last, nullptr, false).value("frame", 0) / 60.0;
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
  fs::remove_all(data);
  fs::remove(trace);
}
BENCHMARK(BM_ProcessLevel10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ws
