#pragma once
// A small HTTP server on 127.0.0.1 for tests, on a free port of its own, with the answers and
// the faults a download meets in the field:
//
//   LoopbackServer server;                       // declare it before the client that calls it
//   server.Body("/config.json", R"({"Priority": 2})");
//   server.Status("/gone", 404);
//   server.Redirect("/old", "/config.json");
//   server.Stall("/hang");                       // accepts, never answers until the server stops
//   server.Truncated("/cut", 1000, 400);         // announces 1000 bytes, sends 400, closes
//   server.Huge("/big", 50 << 20);               // streams 50 MB (chunked: no length up front)
//   server.LongHeader("/fat", 10 << 20);         // a 10 MB header line before the body
//   server.Mount("/site", "content/site");       // a folder's files
//   http.Get(server.Url("/config.json"), ...);
//   LoopbackServer::RefusedPort()               // a port nobody listens on
//
// Routes may be added while it runs (Mount only before the first request). The destructor
// releases stalled requests, stops the server and joins its thread.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include <httplib.h>

namespace ws {

class LoopbackServer {
 public:
  // `threads`: requests served at once (a stalled one holds its thread until the end).
  explicit LoopbackServer(size_t threads = 32) {
    server_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_.set_keep_alive_timeout(1);
    server_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
      std::lock_guard lock(mu_);
      ++hits_[req.path];
    });
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      httplib::Server::Handler route;
      {
        std::lock_guard lock(mu_);
        auto it = routes_.find(req.path);
        if (it != routes_.end()) route = it->second;
      }
      if (route) {
        route(req, res);
      } else {
        res.status = 404;
        res.set_content("no such route", "text/plain");
      }
    });
    server_.set_socket_options([this](int sock) {
      httplib::default_socket_options(sock);
      listen_fd_ = sock;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("LoopbackServer: cannot bind a port on 127.0.0.1");
    // The library listens with a queue of 5: a burst of connections would lose SYNs and
    // wait a second for their retry. A second listen() only lengthens the queue.
    if (listen_fd_ >= 0) ::listen(listen_fd_, 1024);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing before the loop runs: wait for it, so the destructor cannot hang.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  ~LoopbackServer() {
    {
      std::lock_guard lock(mu_);
      stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Requests that reached `path` (answered or not; a stalled one counts when it ends).
  int hits(const std::string& path) {
    std::lock_guard lock(mu_);
    return hits_[path];
  }

  void Body(const std::string& path, std::string body, int status = 200,
            std::string contentType = "application/octet-stream") {
    Route(path, [body = std::move(body), status, contentType](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, contentType);
    });
  }

  void Status(const std::string& path, int status) { Body(path, "status " + std::to_string(status), status, "text/plain"); }

  void Redirect(const std::string& path, std::string location, int status = 302) {
    Route(path, [location = std::move(location), status](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(location, status);
    });
  }

  // Answers `body` after `delay`, holding its thread meanwhile.
  void Slow(const std::string& path, std::string body, std::chrono::milliseconds delay) {
    Route(path, [body = std::move(body), delay](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(delay);
      res.set_content(body, "text/plain");
    });
  }

  void Stall(const std::string& path) {
    Route(path, [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mu_);
      released_.wait(lock, [this] { return stopping_; });
      res.status = 503;
    });
  }

  // Announces `announced` bytes, sends `sent` of them, then closes the connection.
  void Truncated(const std::string& path, size_t announced, size_t sent) {
    Route(path, [announced, sent](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(announced, "application/octet-stream",
                               [sent](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset < sent) {
                                   std::string part(sent - offset, 'x');
                                   sink.write(part.data(), part.size());
                                 }
                                 return false;  // the rest never comes: the connection closes
                               });
    });
  }

  // Streams `bytes` bytes; with `announce` the length is sent up front, otherwise chunked.
  void Huge(const std::string& path, size_t bytes, bool announce = false) {
    Route(path, [bytes, announce](const httplib::Request&, httplib::Response& res) {
      auto chunk = std::make_shared<std::string>(size_t{64} << 10, 'h');
      if (announce) {
        res.set_content_provider(bytes, "application/octet-stream",
                                 [chunk, bytes](size_t offset, size_t, httplib::DataSink& sink) {
                                   size_t n = std::min(chunk->size(), bytes - offset);
                                   return sink.write(chunk->data(), n);
                                 });
      } else {
        res.set_chunked_content_provider(
            "application/octet-stream", [chunk, bytes](size_t offset, httplib::DataSink& sink) {
              if (offset >= bytes) {
                sink.done();
                return true;
              }
              size_t n = std::min(chunk->size(), bytes - offset);
              return sink.write(chunk->data(), n);
            });
      }
    });
  }

  // Answers "ok" after a header line of `bytes` bytes.
  void LongHeader(const std::string& path, size_t bytes) {
    Route(path, [bytes](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Padding", std::string(bytes, 'p'));
      res.set_content("ok", "text/plain");
    });
  }

  // Serves the files of `dir` under `prefix`.
  bool Mount(const std::string& prefix, const std::string& dir) { return server_.set_mount_point(prefix, dir); }

  // A loopback port that was free a moment ago and has no listener: connecting is refused.
  static int RefusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = -1;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      port = ntohs(addr.sin_port);
    if (fd >= 0) ::close(fd);
    if (port <= 0) throw std::runtime_error("LoopbackServer: cannot find a free port");
    return port;
  }

 private:
  void Route(const std::string& path, httplib::Server::Handler h) {
    std::lock_guard lock(mu_);
    routes_[path] = std::move(h);
  }

  httplib::Server server_;
  int port_ = -1;
  int listen_fd_ = -1;
  std::thread thread_;
  std::mutex mu_;
  std::condition_variable released_;
  bool stopping_ = false;
  std::map<std::string, httplib::Server::Handler> routes_;
  std::map<std::string, int> hits_;
};

}  // namespace ws
