#include "platform/device/LinkOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Log.h"

extern char** environ;

namespace ws {

// Handlers still running when the game ends are left to finish on their own; the finished
// ones are collected so none stays a zombie.
XdgLinkOpener::~XdgLinkOpener() {
  for (const Child& c : children_) {
    int status = 0;
    waitpid(c.pid, &status, WNOHANG);
  }
}

bool XdgLinkOpener::Open(const std::string& url, std::string& error) {
#ifdef __EMSCRIPTEN__
  // A page starts no programs (its links open in a tab: BrowserLinkOpener).
  error = "no program can be started in a browser to open " + url;
  return false;
#endif
  std::string prog = program_;
  std::string arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  // The handler reads nothing of the game's standard input (the console's commands).
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, prog.c_str(), &files, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) {
    error = program_ + ": " + std::strerror(rc);
    return false;
  }
  children_.push_back({pid, url});
  return true;
}

void XdgLinkOpener::Report(const Child& c, int status, Log& log) const {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  const std::string how = WIFEXITED(status) ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                            : "was stopped by signal " + std::to_string(WTERMSIG(status));
  log.Warning("Nothing could open \"" + c.url + "\": " + program_ + " " + how);
}

void XdgLinkOpener::Poll(Log& log) {
  std::vector<Child> running;
  for (Child& c : children_) {
    int status = 0;
    const pid_t done = waitpid(c.pid, &status, WNOHANG);
    if (done == 0)
      running.push_back(std::move(c));
    else if (done == c.pid)
      Report(c, status, log);
  }
  children_ = std::move(running);
}

void XdgLinkOpener::WaitAll(Log& log) {
  for (const Child& c : children_) {
    int status = 0;
    pid_t done;
    while ((done = waitpid(c.pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (done == c.pid) Report(c, status, log);
  }
  children_.clear();
}

}  // namespace ws
