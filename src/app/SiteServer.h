#pragma once
// The files of one folder over HTTP on 127.0.0.1: `wavestrike serve`, and the game's own site
// that `play` serves itself when the build points at the local default.
//
// One thread polls every connection and reads each request head to its end; only a whole
// request reaches a worker, which reads the file. A connection that is slow to send, slow to
// read or idle therefore holds no worker, and each phase of a connection has a bound on its
// whole time (not on each read), so a client trickling a byte a second is cut off too.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace ws {

// The content type a served file is sent with, from its extension.
std::string ContentTypeFor(const std::string& path);

struct SiteLimits {
  size_t max_connections = 512;     // past this the oldest connection still reading is dropped
  double request_seconds = 10;      // from a request's first byte to the end of its head
  double idle_seconds = 5;          // a connection waiting for its (next) request
  double write_seconds = 30;        // from an answer's first byte to its last
  int max_requests = 100;           // answers on one kept-alive connection
  size_t max_head_bytes = 16 << 10; // request line and headers
  size_t max_file_bytes = 64 << 20; // a file served is read whole: bigger ones are refused
  int workers = 4;
};

class SiteServer {
 public:
  SiteServer();
  ~SiteServer();  // stops
  SiteServer(const SiteServer&) = delete;
  SiteServer& operator=(const SiteServer&) = delete;

  // Called from the serving threads for each request refused for its path ("outside the
  // folder", ...), not for a missing file.
  std::function<void(const std::string& target, const std::string& why)> onRefused;

  // The IPv4 address listened on. Another than loopback ("0.0.0.0": every network of this
  // machine) lets every machine that reaches it read the folder: a phone on the same network,
  // and anyone else there too.
  std::string address = "127.0.0.1";

  // Serves `dir` on address:port (0: any free port). False with `why` when the folder or the
  // port cannot be used.
  bool Start(const std::string& dir, int port, std::string& why, SiteLimits limits = {});
  void Stop();

  int port() const;
  const std::string& root() const;                     // the folder, made canonical
  std::string Url() const;                             // "http://ADDRESS:PORT/"

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ws
