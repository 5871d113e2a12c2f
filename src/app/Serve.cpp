#include "app/Serve.h"

#include <errno.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <mutex>

#include "app/SiteServer.h"

namespace ws {

namespace {

volatile std::sig_atomic_t g_serve_stop = 0;
void OnServeSignal(int) { g_serve_stop = 1; }

// Installed without SA_RESTART, so a signal also ends the wait on standard input.
void CatchStopSignals() {
  struct sigaction sa = {};
  sa.sa_handler = OnServeSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

// Whether standard input is something that can close under us: a pipe from a parent or a
// terminal. Read from /dev/null (a job started in the background), it says nothing.
bool WatchStandardInput() {
  struct stat st = {};
  if (fstat(STDIN_FILENO, &st) != 0) return false;
  return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || isatty(STDIN_FILENO);
}

}  // namespace

int RunServe(const ServeOptions& opt, std::ostream& out, std::ostream& err) {
  std::mutex err_mu;
  SiteServer server;
  server.onRefused = [&](const std::string& target, const std::string& why) {
    std::lock_guard lock(err_mu);
    err << "wavestrike serve: refused " << target << ": " << why << std::endl;
  };
  std::string why;
  server.address = opt.bind;
  if (!server.Start(opt.dir, opt.port, why)) {
    err << "wavestrike: " << why << "\n";
    return 1;
  }
  g_serve_stop = 0;
  CatchStopSignals();
  out << "serving " << server.root() << " at " << server.Url() << std::endl;
  if (opt.bind != "127.0.0.1")
    err << "wavestrike serve: listening on " << opt.bind << ": every machine that reaches it can read " << server.root()
        << std::endl;

  const bool watch = WatchStandardInput();
  while (!g_serve_stop) {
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
  server.Stop();
  return 0;
}

}  // namespace ws
