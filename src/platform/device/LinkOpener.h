#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace ws {

// Hands a checked link to whatever shows it (browser, store app).
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // False when the handler could not be started; `error` then says why.
  virtual bool Open(const std::string& url, std::string& error) = 0;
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
// argv array, no shell), so nothing in the link is ever read as a command.
class XdgLinkOpener : public LinkOpener {
 public:
  explicit XdgLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~XdgLinkOpener() override;
  bool Open(const std::string& url, std::string& error) override;
  // Waits for every handler started so far (tests, shutdown).
  void WaitAll();

 private:
  void ReapFinished();
  std::string program_;
  std::vector<pid_t> children_;
};

}  // namespace ws
