#include "app/Serve.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include <httplib.h>

namespace ws {

namespace fs = std::filesystem;

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// Installed without SA_RESTART, so a signal also ends the wait on standard input.
void CatchStopSignals() {
  struct sigaction sa = {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the server
}

struct Resolved {
  int status = 200;  // 200, or the refusal to answer with
  fs::path file;
  std::string why;
};

bool Inside(const fs::path& root, const fs::path& p) {
  auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
  return r == root.end();
}

// Maps a request path (already percent-decoded) to a regular file inside `root` (canonical),
// refusing anything that would leave it: "..", backslashes, NULs, symbolic links out of it.
Resolved Resolve(const fs::path& root, const std::string& path) {
  if (path.empty() || path[0] != '/') return {400, {}, "not an absolute path"};
  if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
    return {400, {}, "bad characters in the path"};
  fs::path rel;
  std::stringstream segments(path);
  std::string seg;
  while (std::getline(segments, seg, '/')) {
    if (seg.empty() || seg == ".") continue;
    if (seg == "..") return {403, {}, "outside the folder"};
    rel /= seg;
  }
  std::error_code ec;
  fs::path full = fs::canonical(root / rel, ec);
  if (ec) return {404, {}, "no such file"};
  if (!Inside(root, full)) return {403, {}, "outside the folder"};
  if (fs::is_directory(full, ec)) {
    full = fs::canonical(full / "index.html", ec);
    if (ec) return {404, {}, "no such file"};
    if (!Inside(root, full)) return {403, {}, "outside the folder"};
  }
  if (!fs::is_regular_file(full, ec)) return {404, {}, "not a file"};
  return {200, full, {}};
}

// Whether standard input is something that can close under us: a pipe from a parent or a
// terminal. Read from /dev/null (a job started in the background), it says nothing.
bool WatchStandardInput() {
  struct stat st = {};
  if (fstat(STDIN_FILENO, &st) != 0) return false;
  return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || isatty(STDIN_FILENO);
}

}  // namespace

std::string ContentTypeFor(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".html" || ext == ".htm") return "text/html; charset=utf-8";
  if (ext == ".json") return "application/json";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".png") return "image/png";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

int RunServe(const ServeOptions& opt, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!fs::exists(opt.dir, ec)) {
    err << "wavestrike: cannot serve " << opt.dir << ": no such folder\n";
    return 1;
  }
  if (!fs::is_directory(opt.dir, ec)) {
    err << "wavestrike: cannot serve " << opt.dir << ": not a folder\n";
    return 1;
  }
  const fs::path root = fs::canonical(opt.dir, ec);
  if (ec) {
    err << "wavestrike: cannot serve " << opt.dir << ": " << ec.message() << "\n";
    return 1;
  }

  std::mutex err_mu;
  httplib::Server server;
  // An idle kept-alive connection holds up the stop until this runs out.
  server.set_keep_alive_timeout(1);
  server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    Resolved r = Resolve(root, req.path);
    std::string body;
    if (r.status == 200) {
      std::ifstream in(r.file, std::ios::binary);
      std::ostringstream data;
      data << in.rdbuf();
      if (!in) r = {500, {}, "cannot read the file"};
      body = std::move(data).str();
    }
    if (r.status != 200) {
      if (r.status != 404) {
        std::lock_guard lock(err_mu);
        err << "wavestrike serve: refused " << req.target << ": " << r.why << std::endl;
      }
      res.status = r.status;
      res.set_content(r.why + "\n", "text/plain; charset=utf-8");
      return;
    }
    res.set_content(body, ContentTypeFor(r.file.string()));
  });

  // The library listens with a queue of 5: a page asking for many pictures at once would lose
  // connections for a second. Listening again on the same socket lengthens the queue.
  int listen_fd = -1;
  server.set_socket_options([&](int sock) {
    httplib::default_socket_options(sock);
    listen_fd = sock;
  });

  // Loopback only: the served folder is never reachable from another machine.
  const std::string host = "127.0.0.1";
  int port = opt.port;
  if (port == 0) {
    port = server.bind_to_any_port(host);
  } else if (!server.bind_to_port(host, port)) {
    port = -1;
  }
  if (port <= 0) {
    err << "wavestrike: cannot listen on " << host << ":" << opt.port << " (is the port in use?)\n";
    return 1;
  }

  if (listen_fd >= 0) ::listen(listen_fd, 256);

  g_stop = 0;
  CatchStopSignals();
  std::atomic<bool> ended = false;
  std::thread listener([&] {
    server.listen_after_bind();
    ended = true;
  });
  while (!server.is_running() && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (ended) {
    listener.join();
    err << "wavestrike: cannot listen on " << host << ":" << port << "\n";
    return 1;
  }
  out << "serving " << root.string() << " at http://" << host << ":" << port << "/" << std::endl;

  const bool watch = WatchStandardInput();
  while (!g_stop) {
    if (!watch) {
      poll(nullptr, 0, 200);
      continue;
    }
    pollfd p = {STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char buf[256];
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;  // closed
  }
  server.stop();
  listener.join();
  return 0;
}

}  // namespace ws
