// The real client against a loopback server that answers, fails and misbehaves on purpose.
#include "platform/net/CurlHttp.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "LoopbackServer.h"
#include "platform/TraceJson.h"
#include "platform/World.h"

namespace ws {
namespace {

using Clock = std::chrono::steady_clock;

// What one request's callback saw, each time it ran.
struct Seen {
  int runs = 0;
  bool onCallingThread = true;
  bool insideDeliver = true;
  HttpResponse response;
};

// Runs Deliver on this thread until `done` holds or ten seconds pass, marking the calls so a
// callback can tell it came from Deliver.
struct Pump {
  Http& http;
  bool inDeliver = false;
  std::thread::id self = std::this_thread::get_id();

  HttpCallback Record(Seen& s) {
    return [this, &s](const HttpResponse& r) {
      ++s.runs;
      s.onCallingThread &= std::this_thread::get_id() == self;
      s.insideDeliver &= inDeliver;
      s.response = r;
    };
  }
  template <class Pred>
  bool Until(Pred done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto end = Clock::now() + limit;
    while (!done()) {
      if (Clock::now() > end) return false;
      Once();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void Once() {
    inDeliver = true;
    http.Deliver();
    inDeliver = false;
  }
  // A little longer, to see that nothing runs twice or late.
  void Linger(std::chrono::milliseconds d) {
    auto end = Clock::now() + d;
    while (Clock::now() < end) {
      Once();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

std::string Pattern(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 12345;
  for (auto& c : s) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

TEST(CurlHttp, EachFaultEndsInOneCallbackOnTheMainThreadWithItsFlags) {
  LoopbackServer server;
  const std::string good = Pattern(64 << 10);
  server.Body("/good", good);
  server.Status("/missing", 404);
  server.Status("/broken", 500);
  server.Stall("/stall");
  server.Truncated("/cut", 10000, 4000);
  server.Huge("/huge", size_t{50} << 20);
  server.Huge("/huge-announced", size_t{50} << 20, true);
  server.Redirect("/to-file", "file:///etc/passwd");
  server.Redirect("/moved", "/good");
  const int refused = LoopbackServer::RefusedPort();

  struct Case {
    std::string name;
    std::string url;
    bool network;
    bool http;
    long status;
    std::string errorHas;
  };
  const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(refused) + "/x";
  const std::vector<Case> cases = {
      {"good 64 KB", server.Url("/good"), false, false, 200, ""},
      {"redirect within http", server.Url("/moved"), false, false, 200, ""},
      {"refused", refusedUrl, true, false, 0, ""},
      {"stall", server.Url("/stall"), true, false, 0, "timed out"},
      {"404", server.Url("/missing"), false, true, 404, "404"},
      {"500", server.Url("/broken"), false, true, 500, "500"},
      {"truncated", server.Url("/cut"), true, false, 200, ""},
      {"over the limit, streamed", server.Url("/huge"), true, false, 200, "limit"},
      {"over the limit, announced", server.Url("/huge-announced"), true, false, 200, "limit"},
      {"file scheme", "file:///etc/passwd", true, false, 0, ""},
      {"ftp scheme", "ftp://127.0.0.1:" + std::to_string(server.port()) + "/", true, false, 0, ""},
      {"redirect to file", server.Url("/to-file"), true, false, 302, ""},
  };

  CurlHttp http;
  Pump pump{http};
  HttpOptions options;
  options.timeoutMs = 400;
  options.maxBytes = size_t{1} << 20;
  std::vector<Seen> seen(cases.size());
  for (size_t i = 0; i < cases.size(); ++i) http.Get(cases[i].url, pump.Record(seen[i]), options);
  for (const Seen& s : seen) EXPECT_EQ(s.runs, 0) << "nothing completes inside Get";

  ASSERT_TRUE(pump.Until([&] { return std::all_of(seen.begin(), seen.end(), [](auto& s) { return s.runs > 0; }); }));
  pump.Linger(std::chrono::milliseconds(100));
  EXPECT_EQ(http.pending(), 0u);

  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const HttpResponse& r = seen[i].response;
    SCOPED_TRACE(c.name + ": " + r.error);
    EXPECT_EQ(seen[i].runs, 1);
    EXPECT_TRUE(seen[i].onCallingThread);
    EXPECT_TRUE(seen[i].insideDeliver);
    EXPECT_EQ(r.url, c.url);
    EXPECT_EQ(r.isNetworkError, c.network);
    EXPECT_EQ(r.isHttpError, c.http);
    EXPECT_EQ(r.ok(), !c.network && !c.http);
    if (c.status || c.name == "refused") {
      EXPECT_EQ(r.status, c.status);
    }
    EXPECT_EQ(r.error.empty(), r.ok());
    if (!c.errorHas.empty()) {
      EXPECT_NE(r.error.find(c.errorHas), std::string::npos);
    }
    if (c.network) {
      EXPECT_TRUE(r.body.empty()) << "a failed transfer hands over no partial body";
    }
    EXPECT_GT(r.ms, 0);
  }
  EXPECT_EQ(seen[0].response.body, good) << "the body arrives byte for byte";
  EXPECT_EQ(seen[1].response.body, good);
  EXPECT_EQ(seen[4].response.body, "status 404") << "an error answer keeps its body";
  EXPECT_LT(seen[3].response.ms, 3000) << "the total timeout ends a stalled answer";
}

// A limit lets through exactly its own size and nothing more, whether the length is announced
// or the body streams; headers have their bound too, and passing it says so.
TEST(CurlHttp, SizeLimitsHoldAtTheirBoundaryAndSayWhatPassedThem) {
  constexpr size_t kLimit = 1000;
  LoopbackServer server;
  server.Body("/exact", Pattern(kLimit));
  server.Body("/one-over", Pattern(kLimit + 1));
  server.Huge("/exact-streamed", kLimit);
  server.Huge("/one-over-streamed", kLimit + 1);
  server.LongHeader("/header-90k", size_t{90} << 10);
  server.LongHeader("/header-10m", size_t{10} << 20);
  struct Case {
    const char* path;
    bool ok;
    const char* errorHas;
  };
  const Case cases[] = {
      {"/exact", true, ""},
      {"/one-over", false, "longer than the limit of 1000 bytes"},
      {"/exact-streamed", true, ""},
      {"/one-over-streamed", false, "longer than the limit of 1000 bytes"},
      {"/header-90k", true, ""},
      {"/header-10m", false, "the answer's headers are longer than the limit of 102400 bytes"},
  };
  CurlHttp http;
  Pump pump{http};
  HttpOptions options;
  options.maxBytes = kLimit;
  std::vector<Seen> seen(std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) http.Get(server.Url(cases[i].path), pump.Record(seen[i]), options);
  ASSERT_TRUE(pump.Until([&] { return std::all_of(seen.begin(), seen.end(), [](auto& s) { return s.runs > 0; }); }));
  for (size_t i = 0; i < seen.size(); ++i) {
    const HttpResponse& r = seen[i].response;
    SCOPED_TRACE(std::string(cases[i].path) + ": " + r.error);
    EXPECT_EQ(r.ok(), cases[i].ok);
    if (cases[i].ok) {
      EXPECT_EQ(r.body.size(), std::string_view(cases[i].path).starts_with("/header") ? 2 : kLimit);
    } else {
      EXPECT_TRUE(r.isNetworkError);
      EXPECT_NE(r.error.find(cases[i].errorHas), std::string::npos);
    }
  }
}

TEST(CurlHttp, ACancelledCallbackNeverRunsAndTheOthersDo) {
  LoopbackServer server;
  server.Body("/a", "alpha");
  server.Stall("/stall");
  CurlHttp http;
  Pump pump{http};
  Seen a, dropped, stalled, afterwards;
  http.Get(server.Url("/a"), pump.Record(a));
  http.Cancel(http.Get(server.Url("/a"), pump.Record(dropped)));  // before it even starts
  uint64_t stall = http.Get(server.Url("/stall"), pump.Record(stalled));
  ASSERT_TRUE(pump.Until([&] { return a.runs > 0; }));
  http.Cancel(stall);  // while the server holds it
  http.Cancel(12345);  // unknown ids are ignored
  EXPECT_EQ(http.pending(), 0u);
  // A callback may start a new request; it completes at a later Deliver.
  http.Get(server.Url("/a"), [&](const HttpResponse& r) {
    pump.Record(afterwards)(r);
    http.Get(server.Url("/a"), pump.Record(a));
  });
  ASSERT_TRUE(pump.Until([&] { return a.runs == 2; }));
  pump.Linger(std::chrono::milliseconds(100));
  EXPECT_EQ(a.response.body, "alpha");
  EXPECT_EQ(afterwards.runs, 1);
  EXPECT_EQ(dropped.runs, 0);
  EXPECT_EQ(stalled.runs, 0);
}

// In lockstep the first Deliver after a request has its answer, however slow the server;
// without it a Deliver never waits. A request started by a callback is waited for at the next.
TEST(CurlHttp, InLockstepEachAnswerComesAtTheNextDeliver) {
  LoopbackServer server;
  server.Slow("/slow", "late", std::chrono::milliseconds(150));
  server.Body("/a", "alpha");
  CurlHttp free_running;
  Seen early;
  Pump loose{free_running};
  free_running.Get(server.Url("/slow"), loose.Record(early));
  loose.Once();
  EXPECT_EQ(early.runs, 0) << "a frame waited on the network";
  ASSERT_TRUE(loose.Until([&] { return early.runs == 1; }));

  CurlHttp http;
  http.lockstep = true;
  Pump pump{http};
  Seen slow, fast, chained;
  http.Get(server.Url("/slow"), [&](const HttpResponse& r) {
    pump.Record(slow)(r);
    http.Get(server.Url("/a"), pump.Record(chained));
  });
  http.Get(server.Url("/a"), pump.Record(fast));
  pump.Once();
  EXPECT_EQ(slow.runs, 1);
  EXPECT_EQ(slow.response.body, "late");
  EXPECT_EQ(fast.runs, 1);
  EXPECT_EQ(chained.runs, 0) << "started during this Deliver";
  pump.Once();
  EXPECT_EQ(chained.runs, 1);
  EXPECT_EQ(http.pending(), 0u);
  pump.Once();  // nothing out: no wait
}

TEST(CurlHttp, DestroyingTheClientWithRequestsRunningStopsCleanly) {
  LoopbackServer server;
  server.Stall("/stall");
  server.Huge("/huge", size_t{50} << 20);
  server.Body("/a", "alpha");
  bool ran = false;
  {
    auto http = std::make_shared<CurlHttp>();
    World world;
    world.set_service<Http>(http);
    for (int i = 0; i < 3; ++i) http->Get(server.Url("/stall"), [&](const HttpResponse&) { ran = true; });
    http->Get(server.Url("/huge"), [&](const HttpResponse&) { ran = true; }, HttpOptions{.maxBytes = size_t{64} << 20});
    http->Get(server.Url("/a"), [&](const HttpResponse&) { ran = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the transfers are under way
    http.reset();  // the world holds the last reference: its teardown stops the worker
  }
  EXPECT_FALSE(ran) << "no callback runs after its client is gone";
}

// Each frame of a world whose downloads fail in every way must stay short: the client never
// makes Step() wait on the network. A run with an over-long frame is repeated twice, since a
// busy machine can pause any thread; a client that blocks a frame fails all three.
TEST(CurlHttp, FramesStayShortWhileRequestsRunAndFail) {
  LoopbackServer server(96);  // every request of a run is served at once, stalled ones included
  const std::string good = Pattern(64 << 10);
  server.Body("/good", good);
  server.Status("/missing", 404);
  server.Stall("/stall");
  server.Truncated("/cut", 100000, 1000);
  server.Huge("/huge", size_t{20} << 20);
  const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(LoopbackServer::RefusedPort()) + "/";

  // A frame that waited on the network would take the 300 ms timeout or a 20 MB body; what is
  // left to tell apart is the machine pausing the thread, so the best of a few runs counts, with
  // room for the sanitizers' slower code.
#if defined(__SANITIZE_ADDRESS__)
  constexpr double kLimitMs = 4.0;
#else
  constexpr double kLimitMs = 1.0;
#endif
  double best = 1e9;
  for (int run = 0; run < 5 && best >= kLimitMs; ++run) {
    World world;
    auto http = std::make_shared<CurlHttp>();
    TraceCollector trace;
    world.traceSink = &trace;
    http->onTrace = [&world](std::string_view e, std::initializer_list<TraceField> f) { world.Trace(e, f); };
    world.set_service<Http>(http);

    HttpOptions goodOptions, faultOptions;
    goodOptions.maxBytes = faultOptions.maxBytes = size_t{1} << 20;
    faultOptions.timeoutMs = 300;
    int done = 0, goodBodies = 0;
    auto count = [&](const HttpResponse& r) {
      ++done;
      goodBodies += r.ok() && r.body == good;
    };
    const std::vector<std::string> urls = {server.Url("/stall"), server.Url("/missing"), server.Url("/cut"),
                                           server.Url("/huge"), refusedUrl};
    int started = 0;
    for (int i = 0; i < 20; ++i, ++started) http->Get(server.Url("/good"), count, goodOptions);
    for (const auto& u : urls)
      for (int i = 0; i < 4; ++i, ++started) http->Get(u, count, faultOptions);

    double longest = 0;
    auto end = Clock::now() + std::chrono::seconds(10);
    while (done < started && Clock::now() < end) {
      auto t0 = Clock::now();
      world.Step();
      longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ASSERT_EQ(done, started);
    EXPECT_EQ(goodBodies, 20);
    EXPECT_EQ(trace.Named("http_request").size(), static_cast<size_t>(started));
    auto finished = trace.Named("http_done");
    ASSERT_EQ(finished.size(), static_cast<size_t>(started));
    for (const auto& e : finished) {
      ASSERT_TRUE(e.contains("frame") && e.contains("status") && e.contains("bytes") && e.contains("ms") &&
                  e.contains("error"))
          << e.dump();
      if (e["status"] == 200 && e["error"] == "") {
        EXPECT_EQ(e["bytes"], good.size());
      }
    }
    best = std::min(best, longest);
  }
  EXPECT_LT(best, kLimitMs) << "longest frame, ms";
}

// libcurl is opened by the first request, not at start-up: a client that only delivers and
// cancels leaves it unloaded. Checked in a child process, where nothing opened it before.
TEST(CurlHttpDeathTest, LibcurlIsOpenedByTheFirstRequestOnly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto loaded = [] { return dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) != nullptr; };
  EXPECT_EXIT(
      {
        int code = 0;
        if (loaded()) code |= 1;
        CurlHttp http;
        http.Deliver();
        http.Cancel(7);
        if (loaded()) code |= 2;
        Seen s;
        Pump pump{http};
        http.Get("http://127.0.0.1:" + std::to_string(LoopbackServer::RefusedPort()) + "/", pump.Record(s));
        if (!loaded()) code |= 4;
        if (!pump.Until([&] { return s.runs > 0; }) || !s.response.isNetworkError) code |= 8;
        std::_Exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ws
