// `wavestrike serve` under a slowloris: ordinary GETs while 14 or 100 connections each start a
// request head and never finish it, trickling a byte a second (second argument 1) or silent
// after the first bytes (0). Each iteration is one GET on a fresh connection, spread 200 ms
// apart, timed from connect to the answer's last byte; one with no answer in 10 s counts as
// 10 s and in `unanswered`. The server is the built executable, or the one named by
// WAVESTRIKE_SERVE_BINARY (to measure an older build the same way).
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "SlowClients.h"

namespace ws {
namespace {

// A `wavestrike serve` child on a free port; it ends when its standard input closes.
struct ServeProcess {
  pid_t pid = -1;
  int in = -1;
  int port = 0;

  explicit ServeProcess(const std::string& dir) {
    const char* env = std::getenv("WAVESTRIKE_SERVE_BINARY");
    std::string bin = env && *env ? env : WAVESTRIKE_BINARY;
    int pin[2], pout[2];
    if (pipe(pin) || pipe(pout)) return;
    pid = fork();
    if (pid == 0) {
      dup2(pin[0], 0);
      dup2(pout[1], 1);
      for (int fd : {pin[0], pin[1], pout[0], pout[1]}) close(fd);
      execl(bin.c_str(), bin.c_str(), "serve", dir.c_str(), "--port", "0", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pin[0]);
    close(pout[1]);
    in = pin[1];
    std::string line;
    char c;
    pollfd p{pout[0], POLLIN, 0};
    while (poll(&p, 1, 5000) == 1 && read(pout[0], &c, 1) == 1 && c != '\n') line += c;
    close(pout[0]);
    if (auto colon = line.rfind(':'); colon != std::string::npos) port = std::atoi(line.c_str() + colon + 1);
  }
  ~ServeProcess() {
    if (in >= 0) close(in);
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

void BM_ServeWhileHeld(benchmark::State& state) {
  ServeProcess serve(WAVESTRIKE_CONTENT_DIR "/site");
  if (serve.port <= 0) {
    state.SkipWithError("wavestrike serve did not start");
    return;
  }
  const auto kCap = std::chrono::seconds(10);
  HeldConnections held(serve.port, static_cast<int>(state.range(0)), state.range(1) != 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  double longest = 0;
  int unanswered = 0;
  for (auto _ : state) {
    Timed t = AskWithin(serve.port, "/config.json", kCap);
    const double s = t.status == 200 ? std::chrono::duration<double>(t.took).count()
                                     : std::chrono::duration<double>(kCap).count();
    unanswered += t.status != 200;
    longest = std::max(longest, s);
    state.SetIterationTime(s);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // spread over the hold
  }
  state.counters["longest_ms"] = longest * 1000;
  state.counters["unanswered"] = unanswered;
}
BENCHMARK(BM_ServeWhileHeld)
    ->ArgsProduct({{14, 100}, {0, 1}})
    ->ArgNames({"held", "trickle"})
    ->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ws
