#include "platform/device/LinkOpener.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace ws {

XdgLinkOpener::~XdgLinkOpener() { ReapFinished(); }

bool XdgLinkOpener::Open(const std::string& url, std::string& error) {
  ReapFinished();
  std::string prog = program_;
  std::string arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    error = program_ + ": " + std::strerror(rc);
    return false;
  }
  children_.push_back(pid);
  return true;
}

// Handlers usually exit at once after passing the link on; collect them so none is left a
// zombie.
void XdgLinkOpener::ReapFinished() {
  std::vector<pid_t> running;
  for (pid_t pid : children_) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) running.push_back(pid);
  }
  children_ = std::move(running);
}

void XdgLinkOpener::WaitAll() {
  for (pid_t pid : children_) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  children_.clear();
}

}  // namespace ws
