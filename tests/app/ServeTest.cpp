// `wavestrike serve` as a separate process, asked with raw requests so the paths reach it
// exactly as written.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Runner.h"
#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/net/Http.h"
#include "SlowClients.h"

namespace fs = std::filesystem;

namespace {

// A running `wavestrike serve`, its standard input a pipe the test holds.
struct Served {
  // Above zero only while there is a child to reap; Wait sets it back to -1.
  pid_t pid = -1;
  int in = -1;   // write end of its standard input
  int out = -1;  // read end of its standard output
  int err = -1;
  std::string firstLine;
  // Stays 0 when no address line arrived, which the tests check before they ask for anything.
  int port = 0;

  // Starts the program with its three standard streams on pipes, then blocks until it has printed
  // one line, closed its output or used up ten seconds. A program that exits with an error is a
  // normal result here: `firstLine` stays empty and Wait gives the code.
  explicit Served(const std::vector<std::string>& args) {
    int pin[2], pout[2], perr[2];
    if (pipe(pin) || pipe(pout) || pipe(perr)) return;
    pid = fork();
    if (pid == 0) {
      dup2(pin[0], 0);
      dup2(pout[1], 1);
      dup2(perr[1], 2);
      // The child must not keep the write end of its own standard input. If it did, closing `in`
      // in the test would never reach it as end of file.
      for (int fd : {pin[0], pin[1], pout[0], pout[1], perr[0], perr[1]}) close(fd);
      std::vector<char*> argv;
      std::string bin = WAVESTRIKE_BINARY;
      argv.push_back(bin.data());
      // execv wants pointers to writable characters, so the arguments are copied; the copy has to
      // live until the call.
      std::vector<std::string> copy = args;
      for (auto& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(bin.c_str(), argv.data());
      // Reached only if execv failed. _exit leaves without running the exit handlers or flushing
      // the buffers copied from the test process.
      _exit(127);
    }
    // The parent lets go of the child's ends. With the write ends closed here, a read sees end of
    // file as soon as the program exits.
    close(pin[0]);
    close(pout[1]);
    close(perr[1]);
    in = pin[1];
    out = pout[0];
    err = perr[0];
    // The address line, or nothing if it exits first.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    char c;
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{out, POLLIN, 0};
      // Waiting in slices of 100 ms lets the loop look at its deadline even when the program
      // prints nothing.
      if (poll(&p, 1, 100) <= 0) continue;
      // Reading byte by byte takes nothing beyond the newline. End of file and a read error stop
      // the loop too.
      if (read(out, &c, 1) != 1 || c == '\n') break;
      firstLine += c;
    }
    // The last colon of the line is the one before the port, and atoi stops at the slash behind
    // it: a line ending in ":41234/" gives 41234.
    auto colon = firstLine.rfind(':');
    if (colon != std::string::npos) port = std::atoi(firstLine.c_str() + colon + 1);
  }

  // Waits for the exit and returns its code (-1 when killed by a signal or too slow).
  int Wait(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      // WNOHANG returns at once while the child still runs, so the time limit can be kept by
      // polling every 10 ms.
      pid_t r = waitpid(pid, &status, WNOHANG);
      if (r == pid) {
        // Once reaped, the number may be given to another process, so the destructor must not
        // signal it.
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10000);
    }
    // `pid` is left as it is, so the destructor still kills and reaps a program that was too slow.
    return -1;
  }

  // Returns what has been written and not yet read; a second call gives only what is new. The pipe
  // is made non-blocking because a running server keeps it open, and a plain read would wait for
  // more.
  std::string Errors() {
    std::string s;
    char buf[4096];
    fcntl(err, F_SETFL, O_NONBLOCK);
    ssize_t n;
    while ((n = read(err, buf, sizeof buf)) > 0) s.append(buf, n);
    return s;
  }

  // A test that stops at a failed ASSERT leaves its server running. Killing it and waiting for it
  // here leaves neither a process nor a zombie behind.
  ~Served() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    for (int fd : {in, out, err})
      if (fd >= 0) close(fd);
  }
};

struct Answer {
  int status = 0;  // 0: no connection
  std::string headers;
  std::string body;
};

// Sends one GET and reads until the server closes. `address` must be a numeric IPv4 address, since
// inet_pton resolves no names.
Answer Ask(const std::string& address, int port, const std::string& target) {
  Answer a;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  inet_pton(AF_INET, address.c_str(), &addr.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return a;
  }
  // "Connection: close" is what ends the read loop below; on a connection kept open it would go on
  // waiting for more bytes.
  std::string req = "GET " + target + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
  if (write(fd, req.data(), req.size()) != static_cast<ssize_t>(req.size())) {
    close(fd);
    return a;
  }
  std::string all;
  char buf[8192];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) all.append(buf, n);
  close(fd);
  auto split = all.find("\r\n\r\n");
  // An answer without an HTTP/1.1 status line or cut off before the blank line also leaves the
  // status at 0.
  if (all.rfind("HTTP/1.1 ", 0) != 0 || split == std::string::npos) return a;
  // The status starts right after the nine characters of "HTTP/1.1 ", so "HTTP/1.1 404 Not Found"
  // gives 404.
  a.status = std::atoi(all.c_str() + 9);
  a.headers = all.substr(0, split);
  a.body = all.substr(split + 4);
  return a;
}

// Each test gets a folder named after the process and the test, so runs side by side do not meet.
// The served `site` lies next to files holding "the secret", which a request can reach only by
// leaving it.
struct ServeTest : ::testing::Test {
  fs::path base, site;
  void SetUp() override {
    base = fs::temp_directory_path() /
           ("wavestrike-serve-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    site = base / "site";
    fs::create_directories(site / "sub");
    Write(base / "secret.txt", "the secret");
    fs::create_directories(base / "outside");
    Write(base / "outside" / "secret.txt", "the secret");
  }
  void TearDown() override { fs::remove_all(base); }
  static void Write(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
};

TEST_F(ServeTest, ServesTheFolderWithContentTypesOnLoopbackOnly) {
  // The length is given because the bytes contain zeros, at which a plain C string would end: 8 of
  // signature, 4 of length and 4 of "IHDR" make 16.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  Write(site / "config.json", R"({"Priority": 0})");
  Write(site / "page.html", "<p>hi</p>");
  Write(site / "note.txt", "note");
  Write(site / "pic.png", png);
  Write(site / "pic.jpg", "\xff\xd8\xff\xe0");
  Write(site / "sub" / "index.html", "index");
  fs::create_symlink(site / "note.txt", site / "alias.txt");  // a link that stays inside is fine

  // Port 0 lets the system pick a free port; the address line tells which one it was.
  Served s({"serve", site.string(), "--port", "0"});
  ASSERT_GT(s.port, 0) << s.firstLine << s.Errors();
  EXPECT_EQ(s.firstLine, "serving " + fs::canonical(site).string() + " at http://127.0.0.1:" +
                             std::to_string(s.port) + "/");
  struct Case {
    std::string target, body, type;
  };
  // Besides the types, the rows cover a folder answered with its index.html, a "." segment, a link
  // within the folder and an escaped letter: %6f is "o", so the path is /note.txt.
  const Case cases[] = {
      {"/config.json", R"({"Priority": 0})", "application/json"},
      {"/page.html", "<p>hi</p>", "text/html"},
      {"/note.txt", "note", "text/plain"},
      {"/pic.png", png, "image/png"},
      {"/pic.jpg", "\xff\xd8\xff\xe0", "image/jpeg"},
      {"/sub/", "index", "text/html"},
      {"/sub/./index.html", "index", "text/html"},
      {"/alias.txt", "note", "text/plain"},
      {"/n%6fte.txt", "note", "text/plain"},
  };
  for (const Case& c : cases) {
    Answer a = Ask("127.0.0.1", s.port, c.target);
    EXPECT_EQ(a.status, 200) << c.target;
    EXPECT_EQ(a.body, c.body) << c.target;
    EXPECT_NE(a.headers.find("Content-Type: " + c.type), std::string::npos) << c.target << "\n" << a.headers;
  }
  EXPECT_EQ(Ask("127.0.0.1", s.port, "/absent.json").status, 404);
  // Bound to 127.0.0.1 alone: another address of this machine, even a loopback one, is refused.
  EXPECT_EQ(Ask("127.0.0.2", s.port, "/config.json").status, 0);

  close(s.in);  // standard input closing ends it
  // Keeps the destructor from closing the same descriptor number a second time.
  s.in = -1;
  EXPECT_EQ(s.Wait(), 0);
}

TEST_F(ServeTest, RefusesEveryPathThatLeavesTheFolder) {
  // Two ways out that show no ".." in the path: a link to a file and a link to a whole folder.
  fs::create_symlink(base / "secret.txt", site / "escape.txt");
  fs::create_directory_symlink(base / "outside", site / "out");
  // The folder is itself written with "..", so the check has to compare resolved paths, not the
  // spelling given on the command line.
  Served s({"serve", (site / "sub" / "..").string(), "--port", "0"});
  ASSERT_GT(s.port, 0) << s.Errors();
  // The escapes spell the same characters differently: %2e is a dot, %2F a slash, %5c a backslash
  // and %00 a zero byte.
  for (std::string target : {"/../secret.txt", "/%2e%2e/secret.txt", "/%2E%2E%2Fsecret.txt", "/sub/../../secret.txt",
                             "/..%2fsecret.txt", "/escape.txt", "/out/secret.txt", "/..", "//etc/passwd",
                             "/%00config.json", "/sub/..%5c..%5csecret.txt"}) {
    Answer a = Ask("127.0.0.1", s.port, target);
    EXPECT_NE(a.status, 200) << target;
    // A dropped connection has status 0 and would pass the check above; this one asks for a real
    // refusal.
    EXPECT_GE(a.status, 400) << target;
    EXPECT_EQ(a.body.find("secret"), std::string::npos) << target;
  }
  EXPECT_NE(s.Errors().find("outside the folder"), std::string::npos);
  kill(s.pid, SIGTERM);
  EXPECT_EQ(s.Wait(), 0);
}

TEST_F(ServeTest, AFolderOrPortThatCannotBeUsedIsAnError) {
  Write(base / "file.txt", "x");
  int busy = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The port in `addr` is still 0, so the system chooses one and getsockname reads it back. The
  // socket listens until the end of the test, which keeps that port taken for the third case.
  ASSERT_EQ(bind(busy, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(busy, 1), 0);
  getsockname(busy, reinterpret_cast<sockaddr*>(&addr), &len);
  const std::string busyPort = std::to_string(ntohs(addr.sin_port));

  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  // Status 1 is for a folder or port that cannot be used, 2 for a command line that is wrong in
  // itself, such as a port above 65535.
  const Case cases[] = {
      {{"serve", (base / "absent").string()}, 1, "no such folder"},
      {{"serve", (base / "file.txt").string()}, 1, "not a folder"},
      {{"serve", site.string(), "--port", busyPort}, 1, "cannot listen"},
      {{"serve"}, 2, "DIR"},
      {{"serve", ""}, 2, "must not be empty"},
      {{"serve", site.string(), "--port", "70000"}, 2, "port"},
  };
  for (const Case& c : cases) {
    Served s(c.args);
    EXPECT_EQ(s.Wait(), c.code) << c.args.back();
    // Read after the exit, so the whole message is already in the pipe.
    EXPECT_NE(s.Errors().find(c.message), std::string::npos) << c.args.back();
  }
  close(busy);
}

// The game's own site through the client the runner installs, traced into the world.
TEST_F(ServeTest, ThePlayingGameDownloadsTheSiteConfigurationFromServe) {
  Served s({"serve", WAVESTRIKE_CONTENT_DIR "/site", "--port", "0"});
  ASSERT_GT(s.port, 0) << s.Errors();
  {
    // Declared before the world, so it outlives the world that writes to it.
    ws::TraceCollector trace;
    ws::World world;
    world.traceSink = &trace;
    ws::InstallCurlHttp(world);
    const std::string url = "http://127.0.0.1:" + std::to_string(s.port) + "/config.json";
    std::optional<ws::HttpResponse> got;
    world.service<ws::Http>().Get(url, [&](const ws::HttpResponse& r) { got = r; });
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!got && std::chrono::steady_clock::now() < end) {
      // The answer is handed over during a frame, so the loop has to keep stepping the world;
      // sleeping alone would never fill `got`.
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(got);
    ASSERT_TRUE(got->ok()) << got->error;
    auto config = nlohmann::json::parse(got->body);
    ASSERT_TRUE(config["Priority"].is_number_integer()) << got->body;
    EXPECT_EQ(config["Priority"], 0);

    auto requested = trace.Named("http_request");
    auto done = trace.Named("http_done");
    ASSERT_EQ(requested.size(), 1u);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(requested[0]["url"], url);
    EXPECT_EQ(done[0]["url"], url);
    EXPECT_EQ(done[0]["status"], 200);
    EXPECT_EQ(done[0]["bytes"], got->body.size());
    EXPECT_EQ(done[0]["error"], "");
    // The request and its completion may not share a frame, even when the local server answers at
    // once.
    EXPECT_GT(done[0]["frame"].get<long>(), requested[0]["frame"].get<long>()) << "completions wait for a frame";
  }  // the world's client closes its connection

  kill(s.pid, SIGINT);
  EXPECT_EQ(s.Wait(), 0);
}

}  // namespace

// A slowloris: connections that start a request and never finish it, a byte a second, must not
// keep anyone else waiting, however long they are held and however many there are.
TEST_F(ServeTest, HeldHalfOpenConnectionsDelayNoOneElse) {
  Write(site / "config.json", R"({"Priority": 0})");
  Served s({"serve", site.string(), "--port", "0"});
  ASSERT_GT(s.port, 0) << s.Errors();
  constexpr int kHeld = 100;
  constexpr int kAsked = 100;
  const auto kHold = std::chrono::seconds(20);
  const auto kBound = std::chrono::seconds(1);
  ws::HeldConnections held(s.port, kHeld);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // all of them started their requests

  // The ordinary requests are spread over the whole hold, through the moments the server
  // drops held connections and they come back.
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> late;
  // Three late requests are enough to fail, and stopping there spares the rest of the hold.
  for (int i = 0; i < kAsked && late.size() < 3; ++i) {
    // This divides whole seconds, so requests come five to a second: i = 0 to 4 at 0 s, i = 5 at 1
    // s and i = 99 at 19 s.
    std::this_thread::sleep_until(start + kHold * i / kAsked);
    ws::Timed t = ws::AskWithin(s.port, "/config.json", kBound);
    if (t.status != 200 || t.body != R"({"Priority": 0})")
      late.push_back("request " + std::to_string(i + 1) + " after " +
                     std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start).count()) +
                     " ms: " + (t.status ? "status " + std::to_string(t.status) : t.why));
  }
  // The message is built only when the check fails, so `late.front()` is never asked of an empty
  // list.
  EXPECT_TRUE(late.empty()) << late.size() << " ordinary requests (stopped at 3) were not answered within "
                            << kBound.count() << " s while " << kHeld << " half-open connections were held, first: "
                            << late.front();
  // The held ones were cut off when their time ran out, though each sent a byte a second.
  EXPECT_GE(held.reopened(), kHeld) << "no bound on a request's whole time";
}
