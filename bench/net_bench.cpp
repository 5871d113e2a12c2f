// The HTTP client against a loopback server: one GET beside the same GET made with curl's easy
// interface on this thread, and the longest frame of a world while 100 downloads run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include <curl/curl.h>

#include "LoopbackServer.h"
#include "platform/World.h"
#include "platform/net/CurlHttp.h"

namespace ws {
namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kBody = size_t{64} << 10;

LoopbackServer& Server() {
  static LoopbackServer* server = [] {
    auto* s = new LoopbackServer(128);  // 100 downloads at once each get a thread
    s->Body("/64k.bin", std::string(kBody, 'w'));
    return s;
  }();
  return *server;
}

// Get, then Deliver until the callback has run: what a caller on the main thread waits.
void BM_HttpGet64kClient(benchmark::State& state) {
  const std::string url = Server().Url("/64k.bin");
  CurlHttp http;
  size_t bytes = 0;
  for (auto _ : state) {
    bool done = false;
    http.Get(url, [&](const HttpResponse& r) {
      done = true;
      bytes += r.ok() ? r.body.size() : 0;
    });
    while (!done) {
      http.Deliver();
      std::this_thread::yield();  // a waiting caller leaves the core to the worker on a busy machine
    }
  }
  if (bytes != kBody * state.iterations()) state.SkipWithError("a download failed");
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_HttpGet64kClient)->Unit(benchmark::kMicrosecond);

size_t Append(char* data, size_t size, size_t n, void* user) {
  static_cast<std::string*>(user)->append(data, size * n);
  return size * n;
}

// The same transfer with the options the client sets, one reused easy handle (it keeps its
// connection, as the client's multi handle does), performed on this thread.
void BM_HttpGet64kEasy(benchmark::State& state) {
  const std::string url = Server().Url("/64k.bin");
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURL* e = curl_easy_init();
  std::string body;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 15000L);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(4 << 20));
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Append);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
  size_t bytes = 0;
  for (auto _ : state) {
    body.clear();
    long status = 0;
    if (curl_easy_perform(e) == CURLE_OK && curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
        status == 200)
      bytes += body.size();
  }
  curl_easy_cleanup(e);
  if (bytes != kBody * state.iterations()) state.SkipWithError("a download failed");
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_HttpGet64kEasy)->Unit(benchmark::kMicrosecond);

// One iteration: 100 downloads of 64 KB started at once, frames stepped every 16 ms (60 frames
// a second) until all have completed. The iteration's time is its longest Step().
void BM_FrameDuring100Requests(benchmark::State& state) {
  const std::string url = Server().Url("/64k.bin");
  World world;
  auto http = std::make_shared<CurlHttp>();
  world.set_service<Http>(http);
  world.Step();
  double worst = 0;
  long frames = 0;
  for (auto _ : state) {
    int done = 0, failed = 0;
    for (int i = 0; i < 100; ++i)
      http->Get(url, [&](const HttpResponse& r) {
        ++done;
        failed += !r.ok() || r.body.size() != kBody;
      });
    double longest = 0;
    auto next = Clock::now();
    while (done < 100) {
      next += std::chrono::milliseconds(16);
      std::this_thread::sleep_until(next);
      auto t0 = Clock::now();
      world.Step();
      longest = std::max(longest, std::chrono::duration<double>(Clock::now() - t0).count());
      ++frames;
    }
    if (failed) state.SkipWithError("a download failed");
    worst = std::max(worst, longest);
    state.SetIterationTime(longest);
  }
  state.counters["worst_frame_us"] = worst * 1e6;
  state.counters["frames_per_batch"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
// A fixed count: each batch lasts a few frames of 16 ms however short its longest frame is.
BENCHMARK(BM_FrameDuring100Requests)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ws
