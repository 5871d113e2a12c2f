// The site server in-process, with short limits, against raw sockets: what it refuses, how
// long each phase of a connection may take, kept-alive connections and the connection bound.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "SlowClients.h"
#include "app/SiteServer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// What came back on one connection: every byte until the server closed it (or `limit` ran out).
struct Exchange {
  std::string got;
  bool closed = false;
  double seconds = 0;  // from the first send to the close
};

// Sends `first`, then `trickle` a byte every 100 ms while the connection stays open; when
// `read_from` is later than now, reads nothing before it (a client that will not take its answer).
Exchange Talk(int port, const std::string& first, const std::string& trickle = "",
              std::chrono::milliseconds limit = 3s, std::chrono::milliseconds read_after = 0ms) {
  Exchange e;
  int fd = ws::ConnectWithin(port, 1000ms);
  if (fd < 0) return e;
  const auto start = Clock::now();
  if (!first.empty()) send(fd, first.data(), first.size(), MSG_NOSIGNAL);
  size_t dripped = 0;
  auto next_drip = start + 100ms;
  while (Clock::now() < start + limit) {
    if (Clock::now() < start + read_after) {
      std::this_thread::sleep_for(10ms);
      continue;
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10) == 1) {
      char buf[65536];
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) {
        e.closed = true;
        break;
      }
      e.got.append(buf, static_cast<size_t>(n));
    }
    if (dripped < trickle.size() && Clock::now() >= next_drip) {
      send(fd, &trickle[dripped++], 1, MSG_NOSIGNAL);
      next_drip += 100ms;
    }
  }
  e.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  close(fd);
  return e;
}

size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

struct SiteServerTest : ::testing::Test {
  fs::path dir;
  ws::SiteServer server;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("wavestrike-site-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "config.json") << R"({"Priority": 0})";
  }
  void TearDown() override {
    server.Stop();
    fs::remove_all(dir);
  }
  void Start(ws::SiteLimits limits = {}) {
    std::string why;
    ASSERT_TRUE(server.Start(dir.string(), 0, why, limits)) << why;
  }
};

TEST_F(SiteServerTest, RefusesWhatItCannotAnswerAndClosesAfterTheRefusal) {
  ws::SiteLimits limits;
  limits.max_head_bytes = 1024;
  limits.max_file_bytes = 1024;
  std::ofstream(dir / "big.txt") << std::string(1025, 'x');
  std::ofstream(dir / "fits.txt") << std::string(1024, 'x');
  Start(limits);
  struct Case {
    std::string request, status;
  };
  const Case cases[] = {
      {"GET /config.json HTTP/1.1\r\nX-Big: " + std::string(2000, 'x') + "\r\n\r\n", "431"},
      {"GET /config.json HTTP/1.1\r\nX-Big: " + std::string(2000, 'x'), "431"},  // never ends
      {"POST /config.json HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "405"},
      {"GET /config.json HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", "413"},
      {"GET /config.json HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", "413"},
      {"NONSENSE\r\n\r\n", "400"},
      {"GET /config.json HTTP/2\r\n\r\n", "400"},
      {"GET /%zzconfig.json HTTP/1.1\r\n\r\n", "400"},
      {"GET /config.json% HTTP/1.1\r\n\r\n", "400"},
      {"GET /big.txt HTTP/1.1\r\nConnection: close\r\n\r\n", "500"},  // over the file bound: not read whole
      {"GET /fits.txt HTTP/1.1\r\nConnection: close\r\n\r\n", "200"},
  };
  for (const Case& c : cases) {
    Exchange e = Talk(server.port(), c.request);
    EXPECT_EQ(e.got.substr(0, 12), "HTTP/1.1 " + c.status) << c.request.substr(0, 40);
    EXPECT_NE(e.got.find("Connection: close"), std::string::npos) << c.request.substr(0, 40);
    EXPECT_TRUE(e.closed) << c.request.substr(0, 40);
    EXPECT_LT(e.seconds, 1.0) << c.request.substr(0, 40);
  }
  // HEAD: the head of the answer alone; a query is not part of the file's name.
  Exchange head = Talk(server.port(), "HEAD /config.json HTTP/1.1\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(head.got.substr(0, 12), "HTTP/1.1 200");
  EXPECT_NE(head.got.find("Content-Length: 15\r\n"), std::string::npos) << head.got;
  EXPECT_EQ(head.got.substr(head.got.size() - 4), "\r\n\r\n") << head.got;
  Exchange query = Talk(server.port(), "GET /config.json?v=2 HTTP/1.0\r\n\r\n");
  EXPECT_EQ(query.got.substr(0, 12), "HTTP/1.1 200");
  EXPECT_EQ(query.got.substr(query.got.size() - 15), R"({"Priority": 0})");
  EXPECT_TRUE(query.closed) << "HTTP/1.0 closes unless asked to keep the connection";
}

// Every phase is bounded as a whole: a trickle does not extend it.
TEST_F(SiteServerTest, EachPhaseOfAConnectionHasABoundOnItsWholeTime) {
  std::ofstream(dir / "big.bin", std::ios::binary) << std::string(64 << 20, 'b');
  ws::SiteLimits limits;
  limits.request_seconds = 0.6;
  limits.idle_seconds = 0.3;
  limits.write_seconds = 0.6;
  Start(limits);
  const std::string partial = "GET /config.json HTTP/1.1\r\nHost: x\r\n";

  // A head a byte every 100 ms (far more bytes than the bound lets in): cut off with a 408.
  Exchange slow = Talk(server.port(), partial, std::string(40, 'a'));
  EXPECT_TRUE(slow.closed);
  EXPECT_EQ(slow.got.substr(0, 12), "HTTP/1.1 408") << slow.got;
  EXPECT_GT(slow.seconds, 0.5);
  EXPECT_LT(slow.seconds, 1.2);

  // Nothing sent at all: closed when the idle time runs out, without an answer.
  Exchange silent = Talk(server.port(), "");
  EXPECT_TRUE(silent.closed);
  EXPECT_EQ(silent.got, "");
  EXPECT_GT(silent.seconds, 0.2);
  EXPECT_LT(silent.seconds, 0.9);

  // Answered and kept alive, then idle: closed after the idle time, not the request time.
  Exchange kept = Talk(server.port(), "GET /config.json HTTP/1.1\r\n\r\n");
  EXPECT_EQ(Count(kept.got, "HTTP/1.1 200"), 1u);
  EXPECT_NE(kept.got.find("Connection: keep-alive"), std::string::npos);
  EXPECT_TRUE(kept.closed);
  EXPECT_LT(kept.seconds, 0.9);

  // An answer the client does not take (64 MB, more than the socket buffers hold): dropped
  // when the writing time runs out; what it reads afterwards ends short of the whole file.
  Exchange stuck = Talk(server.port(), "GET /big.bin HTTP/1.1\r\n\r\n", "", 5s, 1500ms);
  EXPECT_TRUE(stuck.closed);
  EXPECT_LT(stuck.got.size(), size_t{64} << 20);
  EXPECT_LT(stuck.seconds, 4.0);
  // And the server is as ready as before.
  EXPECT_EQ(ws::AskWithin(server.port(), "/config.json", 1s).status, 200);
}

TEST_F(SiteServerTest, AKeptAliveConnectionIsAnsweredUpToItsLimitThenClosed) {
  ws::SiteLimits limits;
  limits.max_requests = 3;
  Start(limits);
  // Four requests sent at once: three answers, the last one saying the connection closes.
  std::string four;
  for (int i = 0; i < 4; ++i) four += "GET /config.json HTTP/1.1\r\nHost: x\r\n\r\n";
  Exchange e = Talk(server.port(), four);
  EXPECT_EQ(Count(e.got, "HTTP/1.1 200 OK"), 3u) << e.got;
  EXPECT_EQ(Count(e.got, "Connection: keep-alive"), 2u) << e.got;
  EXPECT_EQ(Count(e.got, "Connection: close"), 1u) << e.got;
  EXPECT_TRUE(e.closed);
  EXPECT_LT(e.seconds, 1.0);
}

// More connections than the bound: the ones that waited longest without a whole request make
// room, so ordinary requests still come through.
TEST_F(SiteServerTest, AFullServerDropsTheConnectionThatWaitedLongest) {
  ws::SiteLimits limits;
  limits.max_connections = 16;
  Start(limits);
  ws::HeldConnections held(server.port(), 40, /*trickle=*/false);
  std::this_thread::sleep_for(300ms);
  for (int i = 0; i < 20; ++i) {
    ws::Timed t = ws::AskWithin(server.port(), "/config.json", 1s);
    ASSERT_EQ(t.status, 200) << "request " << i + 1 << ": " << t.why;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_GE(held.reopened(), 24) << "the connections past the bound were never dropped";
}

}  // namespace

// Every answer lets a page from another address read it (the browser build's content served
// apart from its page), refusals too; the type of the page's script and module is theirs.
TEST_F(SiteServerTest, AnswersAllowOtherOriginsAndThePageFilesHaveTheirTypes) {
  std::ofstream(dir / "wavestrike.wasm") << "\0asm";
  std::ofstream(dir / "wavestrike.js") << "var Module;";
  std::string why;
  ASSERT_TRUE(server.Start(dir.string(), 0, why)) << why;
  for (const auto& [path, type] : std::vector<std::pair<std::string, std::string>>{
           {"/wavestrike.wasm", "application/wasm"}, {"/wavestrike.js", "text/javascript; charset=utf-8"},
           {"/config.json", "application/json"}, {"/missing.json", "text/plain; charset=utf-8"}}) {
    Exchange e = Talk(server.port(), "GET " + path + " HTTP/1.0\r\n\r\n");
    EXPECT_NE(e.got.find("\r\nAccess-Control-Allow-Origin: *\r\n"), std::string::npos) << path << ": " << e.got;
    EXPECT_NE(e.got.find("\r\nContent-Type: " + type + "\r\n"), std::string::npos) << path << ": " << e.got;
  }
}

// Another address than loopback is listened on when asked; a malformed one is refused by name.
TEST_F(SiteServerTest, ListensOnTheAddressItIsGiven) {
  std::string why;
  server.address = "not-an-address";
  EXPECT_FALSE(server.Start(dir.string(), 0, why));
  EXPECT_NE(why.find("not-an-address"), std::string::npos) << why;
  server.address = "127.0.0.2";  // still this machine, but not the default
  ASSERT_TRUE(server.Start(dir.string(), 0, why)) << why;
  EXPECT_EQ(server.Url(), "http://127.0.0.2:" + std::to_string(server.port()) + "/");
}
