#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace ws {

class Log;

// Hands a checked link to whatever shows it (browser, store app).
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // False when the handler could not be started; `error` then says why.
  virtual bool Open(const std::string& url, std::string& error) = 0;
  // Once a frame: a warning for each handler that has finished without opening its link.
  virtual void Poll(Log&) {}
};

// Keeps the links instead of opening them: headless runs and tests.
class RecordingLinkOpener : public LinkOpener {
 public:
  std::vector<std::string> links;
  bool Open(const std::string& url, std::string&) override {
    links.push_back(url);
    return true;
  }
};

// Starts the desktop's link handler with the link as its one argument (posix_spawnp, an
// argv array, no shell), so nothing in the link is ever read as a command. The handler's
// exit status says whether anything took the link: xdg-open exits non-zero when no browser
// or store is there to open it.
class XdgLinkOpener : public LinkOpener {
 public:
  explicit XdgLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~XdgLinkOpener() override;
  bool Open(const std::string& url, std::string& error) override;
  void Poll(Log& log) override;
  // Waits for every handler started so far and reports as Poll does (tests, shutdown).
  void WaitAll(Log& log);
  const std::string& program() const { return program_; }

 private:
  struct Child {
    pid_t pid;
    std::string url;
  };
  void Report(const Child& child, int status, Log& log) const;
  std::string program_;
  std::vector<Child> children_;
};

}  // namespace ws
