#pragma once
// Clients a server meets on a bad day, for tests and benchmarks on loopback:
//
//   HeldConnections held(port, 100);   // 100 connections that send a request head a byte a
//                                      // second and never finish it; one the server closes
//                                      // is opened again at once, so 100 stay held
//   Timed t = AskWithin(port, "/config.json", std::chrono::seconds(1));   // a bounded GET
//
// Every wait is bounded: nothing here can hang a test.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace ws {

// A non-blocking socket connected to 127.0.0.1:port, or -1 when it did not connect in time.
inline int ConnectWithin(int port, std::chrono::milliseconds limit) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
  if (errno != EINPROGRESS) {
    close(fd);
    return -1;
  }
  pollfd p{fd, POLLOUT, 0};
  int err = 0;
  socklen_t len = sizeof err;
  if (poll(&p, 1, static_cast<int>(limit.count())) != 1 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 ||
      err != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

struct Timed {
  int status = 0;       // 0: no whole answer in time
  std::string body;
  std::string why;      // what went wrong when status is 0
  std::chrono::microseconds took{0};
};

// One GET with its own connection; the whole exchange (connect, send, the answer to its last
// byte) must fit in `limit`.
inline Timed AskWithin(int port, const std::string& target, std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto end = start + limit;
  auto left = [&] {
    return static_cast<int>(std::max<long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count()));
  };
  Timed t;
  auto finish = [&](int fd, const char* why) {
    if (fd >= 0) close(fd);
    t.took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    if (why) t.why = why;
    return t;
  };
  int fd = ConnectWithin(port, limit);
  if (fd < 0) return finish(-1, "no connection");
  const std::string req = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  size_t sent = 0;
  while (sent < req.size()) {
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, left()) != 1) return finish(fd, "the request could not be sent in time");
    ssize_t n = send(fd, req.data() + sent, req.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return finish(fd, "the request could not be sent");
    sent += static_cast<size_t>(n);
  }
  std::string all;
  char buf[8192];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, left()) != 1) return finish(fd, "no whole answer in time");
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n < 0) return finish(fd, "the connection was reset");
    if (n == 0) break;
    all.append(buf, static_cast<size_t>(n));
  }
  const auto split = all.find("\r\n\r\n");
  if (all.rfind("HTTP/1.", 0) != 0 || all.size() < 12 || split == std::string::npos)
    return finish(fd, "not an HTTP answer");
  t.status = std::atoi(all.c_str() + 9);
  t.body = all.substr(split + 4);
  return finish(fd, nullptr);
}

// Connections that each start a request and never finish it: `trickle`, a byte a second (a wait
// on each recv never runs out), or silent after the first bytes. A connection the server closes
// is opened again, so `count` stay held until this is destroyed.
class HeldConnections {
 public:
  HeldConnections(int port, int count, bool trickle = true)
      : port_(port), trickle_(trickle), fds_(static_cast<size_t>(count), -1) {
    for (int& fd : fds_) Open(fd);
    thread_ = std::thread([this] { Trickle(); });
  }
  ~HeldConnections() {
    stop_ = true;
    thread_.join();
    for (int fd : fds_)
      if (fd >= 0) close(fd);
  }
  HeldConnections(const HeldConnections&) = delete;
  HeldConnections& operator=(const HeldConnections&) = delete;

  int reopened() const { return reopened_; }  // connections the server closed, opened again

 private:
  static constexpr char kHead[] = "GET /config.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";

  void Open(int& fd) {
    fd = ConnectWithin(port_, std::chrono::milliseconds(500));
    if (fd >= 0) send(fd, kHead, sizeof kHead - 1, MSG_NOSIGNAL);
  }

  void Trickle() {
    while (!stop_) {
      for (int& fd : fds_) {
        // A closed connection reads as end of file (or a 408 followed by it): open another.
        char buf[512];
        bool closed = fd < 0;
        if (!closed) {
          ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
          closed = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) ||
                   (trickle_ && send(fd, "a", 1, MSG_NOSIGNAL) != 1);
          if (n > 0) closed = true;  // the server answered a request it never got whole
        }
        if (closed) {
          if (fd >= 0) close(fd);
          Open(fd);
          ++reopened_;
        }
      }
      for (int i = 0; i < 10 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  int port_;
  bool trickle_;
  std::vector<int> fds_;
  std::atomic<bool> stop_ = false;
  std::atomic<int> reopened_ = 0;
  std::thread thread_;
};

}  // namespace ws
