/*
 * Serves one folder's files over HTTP/1 with one poll loop and some worker threads. The loop owns
 * the sockets: it accepts, reads and parses request heads and queues jobs; a worker finds and
 * reads the file, queues the whole answer and wakes the loop to send it. Jobs and answers cross
 * threads under one mutex and carry a connection's id, so an answer for a dropped connection is
 * discarded. Start fills the settings before launching the threads; Stop joins them before freeing
 * what they use.
 */
#include "app/SiteServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/ContentFile.h"

namespace ws {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct Resolved {
  int status = 200;  // 200, or the refusal to answer with
  fs::path file;
  std::string why;
};

// Compares whole path components, not characters: with root /srv/site, /srv/site2/a differs at
// "site2" and is outside, though it begins with the same text. Both paths must be canonical.
bool Inside(const fs::path& root, const fs::path& p) {
  auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
  return r == root.end();
}

// Maps a request path (already percent-decoded) to a regular file inside `root` (canonical),
// refusing anything that would leave it: "..", backslashes, NULs, symbolic links out of it.
Resolved Resolve(const fs::path& root, const std::string& path) {
  if (path.empty() || path[0] != '/') return {400, {}, "not an absolute path"};
  // A decoded "%00" can put a NUL in the string, and system calls would end the name there.
  if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
    return {400, {}, "bad characters in the path"};
  fs::path rel;
  std::stringstream segments(path);
  std::string seg;
  while (std::getline(segments, seg, '/')) {
    // Empty and "." segments add nothing, so "//a/./b" names the same file as "/a/b".
    if (seg.empty() || seg == ".") continue;
    // Refused even where the result would stay inside, as in "/a/../b".
    if (seg == "..") return {403, {}, "outside the folder"};
    rel /= seg;
  }
  std::error_code ec;
  // canonical follows symbolic links and fails on a missing file, so the check below sees the real
  // location.
  fs::path full = fs::canonical(root / rel, ec);
  if (ec) return {404, {}, "no such file"};
  if (!Inside(root, full)) return {403, {}, "outside the folder"};
  if (fs::is_directory(full, ec)) {
    // index.html may itself be a link, so it is resolved and checked again.
    full = fs::canonical(full / "index.html", ec);
    if (ec) return {404, {}, "no such file"};
    if (!Inside(root, full)) return {403, {}, "outside the folder"};
  }
  if (!fs::is_regular_file(full, ec)) return {404, {}, "not a file"};
  return {200, full, {}};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%2e" and the like back to bytes; false on a '%' not followed by two hex digits.
bool PercentDecode(std::string_view in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    // Both digits must be there: in "%4" at the end, i + 2 is already past the last byte.
    if (i + 2 >= in.size()) return false;
    const int hi = HexDigit(in[i + 1]), lo = HexDigit(in[i + 2]);
    if (hi < 0 || lo < 0) return false;
    // "%2F" gives 2 * 16 + 15 = 47, a slash. Decoding is done once, so "%252e" stays the text
    // "%2e".
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// Compares without regard to case, as header names need. The casts matter because tolower is
// undefined for negative char values.
bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    default: return "Error";
  }
}

// Builds the whole answer, head and body, as one string. For HEAD the body is left out but
// Content-Length still gives its size, as GET would.
std::string Answer(int status, const std::string& type, const std::string& body, bool keep_alive, bool head_only) {
  std::string a = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\nContent-Type: " + type +
                  "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: " +
                  (keep_alive ? "keep-alive" : "close") + "\r\n";
  // The files are for anyone who may reach the server: a page served from another address (the
  // browser build opened from elsewhere, its content on this server) may read them too. No
  // credentials are ever taken, so the wildcard hands out nothing a plain request would not.
  a += "Access-Control-Allow-Origin: *\r\n";
  if (status == 405) a += "Allow: GET, HEAD\r\n";
  a += "\r\n";
  if (!head_only) a += body;
  return a;
}

// Ends the connection as well: it is used where the rest of the input cannot be relied on to start
// a new request.
std::string Refusal(int status, const std::string& why, bool head_only = false) {
  return Answer(status, "text/plain; charset=utf-8", why + "\n", false, head_only);
}

// A request head, read whole: what a worker needs, or the refusal to send at once.
struct Request {
  // 0 when the request can go to a worker; otherwise the status to answer with.
  int refusal = 0;
  std::string why;
  bool head_only = false;
  bool keep_alive = true;
  std::string target;  // as sent, for messages
  std::string path;    // decoded, without the query
};

// Takes the head without its closing blank line and copies what it keeps, so the caller may erase
// the buffer afterwards. The first problem found decides the refusal.
Request ParseHead(std::string_view head) {
  Request r;
  auto refuse = [&](int status, std::string why) {
    r.refusal = status;
    r.why = std::move(why);
    r.keep_alive = false;
    return r;
  };
  const size_t line_end = head.find("\r\n");
  std::string_view line = head.substr(0, line_end);
  const size_t sp1 = line.find(' ');
  // In "GET /a?b HTTP/1.1" the spaces are at 3 and 8, so the target is the 4 bytes from 4. A raw
  // space inside the target ends up in the version and is refused below.
  const size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
  if (sp2 == std::string_view::npos) return refuse(400, "not an HTTP request");
  const std::string_view method = line.substr(0, sp1);
  const std::string_view version = line.substr(sp2 + 1);
  r.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return refuse(400, "not an HTTP/1 request");
  // The version sets the default, which a Connection field below may override: 1.1 stays open, 1.0
  // closes.
  r.keep_alive = version == "HTTP/1.1";
  // Set before the fields are read, so that a refusal of a HEAD request from here on also goes out
  // without a body.
  r.head_only = method == "HEAD";
  std::string_view rest = line_end == std::string_view::npos ? std::string_view() : head.substr(line_end + 2);
  while (!rest.empty()) {
    const size_t end = rest.find("\r\n");
    std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    const size_t colon = field.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = Trim(field.substr(0, colon)), value = Trim(field.substr(colon + 1));
    if (SameWord(name, "connection")) {
      if (SameWord(value, "close")) r.keep_alive = false;
      if (SameWord(value, "keep-alive")) r.keep_alive = true;
    } else if ((SameWord(name, "content-length") && value != "0") || SameWord(name, "transfer-encoding")) {
      // Only files are served: a body would have to be read past the head, so none is taken.
      return refuse(413, "no request body is taken");
    }
  }
  // Checked after the fields, so a POST that announces a body gets 413 and one without gets 405.
  if (method != "GET" && method != "HEAD") return refuse(405, "only GET and HEAD are answered");
  // The query is cut before decoding, so an escaped "%3F" stays part of the file name.
  const std::string_view raw_path = std::string_view(r.target).substr(0, r.target.find('?'));
  if (!PercentDecode(raw_path, r.path)) return refuse(400, "bad percent escape in the path");
  return r;
}

}  // namespace

// Goes by the extension alone, in lower case, so "A.PNG" is image/png. Unknown or missing
// extensions are sent as plain bytes.
std::string ContentTypeFor(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".html" || ext == ".htm") return "text/html; charset=utf-8";
  if (ext == ".json") return "application/json";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".png") return "image/png";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  // The browser build's page: its script, and its module (compiled while it downloads only
  // when sent as application/wasm).
  if (ext == ".js" || ext == ".mjs") return "text/javascript; charset=utf-8";
  if (ext == ".wasm") return "application/wasm";
  if (ext == ".svg") return "image/svg+xml";
  return "application/octet-stream";
}

// The state shared by the loop and the workers. conns and next_id belong to the loop thread while
// it runs and need no lock; root and limits are written before the threads start and only read
// after that.
struct SiteServer::Impl {
  // A connection goes from Reading to Working to Writing and back to Reading; a refusal made by
  // the loop skips Working. One request at a time is in hand, which keeps answers in the order of
  // the requests.
  enum class Phase { Reading, Working, Writing };

  struct Conn {
    int fd = -1;
    Phase phase = Phase::Reading;
    std::string in;
    std::string out;
    size_t sent = 0;
    Clock::time_point since;       // when this phase began (reading: waiting for a request)
    // Not moved by later bytes, so a client sending one byte at a time gains no extra time.
    Clock::time_point first_byte;  // of the request being read
    bool got_bytes = false;
    bool close_after = false;
    int answered = 0;
  };

  struct Job {
    uint64_t id;
    Request request;
  };
  struct Done {
    uint64_t id;
    std::string bytes;
    bool keep_alive;
  };

  SiteServer& owner;
  SiteLimits limits;
  fs::path root;
  std::string root_text;
  int port = 0;
  int listen_fd = -1;
  int wake_fd = -1;
  std::atomic<bool> stopping = false;
  std::thread loop;
  std::vector<std::thread> workers;

  std::mutex mu;  // guards jobs and done
  std::condition_variable jobs_cv;
  std::deque<Job> jobs;
  std::vector<Done> done;

  std::map<uint64_t, Conn> conns;  // by id, so an id is also the order of arrival
  uint64_t next_id = 1;

  explicit Impl(SiteServer& o) : owner(o) {}

  // Ends the loop's poll by adding one to the eventfd's counter. Several wakes may merge into one,
  // which is fine because the loop takes all finished answers at once.
  void Wake() {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(wake_fd, &one, sizeof one);
  }

  // The worker side: the file of one request, as the whole answer to send.
  std::string Serve(const Request& req) {
    Resolved r = Resolve(root, req.path);
    std::string body;
    if (r.status == 200) {
      std::string why;
      // A failed read replaces the result, so it goes through the refusal branch below as a 500.
      if (!ReadFileText(r.file.string(), limits.max_file_bytes, body, why)) r = {500, {}, "the file " + why};
    }
    if (r.status != 200) {
      // Runs on a worker thread, possibly on several at once, so the callback must do its own
      // locking. Missing files are not reported, nor are heads the loop refuses itself.
      if (r.status != 404 && owner.onRefused) owner.onRefused(req.target, r.why);
      // The request was read whole, so unlike Refusal this may leave the connection open for the
      // next one.
      return Answer(r.status, "text/plain; charset=utf-8", r.why + "\n", req.keep_alive, req.head_only);
    }
    return Answer(200, ContentTypeFor(r.file.string()), body, req.keep_alive, req.head_only);
  }

  // Serves outside the lock, so a slow file holds up neither the loop nor the other workers. On
  // stopping it leaves queued jobs undone; Stop clears them.
  void Work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mu);
        jobs_cv.wait(lock, [&] { return stopping || !jobs.empty(); });
        if (stopping) return;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      std::string bytes = Serve(job.request);
      {
        std::lock_guard lock(mu);
        done.push_back({job.id, std::move(bytes), job.request.keep_alive});
      }
      Wake();
    }
  }

  void Close(std::map<uint64_t, Conn>::iterator it) {
    close(it->second.fd);
    conns.erase(it);
  }

  // Counts the answer and decides whether it is the last. With max_requests at 3, the third answer
  // closes the connection even if the client asked to keep it.
  void StartWriting(Conn& c, std::string bytes, bool keep_alive, Clock::time_point now) {
    c.phase = Phase::Writing;
    c.out = std::move(bytes);
    c.sent = 0;
    c.since = now;
    ++c.answered;
    c.close_after = !keep_alive || c.answered >= limits.max_requests;
    if (c.close_after && keep_alive) {
      // The last answer this connection gets says so.
      const auto at = c.out.find("Connection: keep-alive\r\n");
      // 24 is the length of the line replaced, with its line end. The first match is the header,
      // as it comes before the body, and Content-Length stays right because it counts only the
      // body.
      if (at != std::string::npos) c.out.replace(at, 24, "Connection: close\r\n");
    }
  }

  // A whole head in the buffer goes to a worker, or is refused here.
  void TryRequest(uint64_t id, Conn& c, Clock::time_point now) {
    // While an answer is being made or sent, further requests wait in the buffer or the socket.
    if (c.phase != Phase::Reading) return;
    if (!c.in.empty() && !c.got_bytes) {
      c.got_bytes = true;
      c.first_byte = now;
    }
    const size_t end = c.in.find("\r\n\r\n");
    if (end == std::string::npos) {
      if (c.in.size() > limits.max_head_bytes) StartWriting(c, Refusal(431, "request head too long"), false, now);
      return;
    }
    // Applies the same limit to a head that arrived whole: with a limit of 100, a blank line found
    // at 97 makes 101 bytes and is refused.
    if (end + 4 > limits.max_head_bytes) {
      StartWriting(c, Refusal(431, "request head too long"), false, now);
      return;
    }
    Request req = ParseHead(std::string_view(c.in).substr(0, end));
    // Bytes behind the head stay: they begin the next request, which WriteTo picks up once this
    // answer is sent.
    c.in.erase(0, end + 4);
    c.got_bytes = false;
    if (req.refusal) {
      StartWriting(c, Refusal(req.refusal, req.why, req.head_only), false, now);
      return;
    }
    c.phase = Phase::Working;
    {
      std::lock_guard lock(mu);
      jobs.push_back({id, std::move(req)});
    }
    jobs_cv.notify_one();
  }

  // Takes waiting connections until accept4 has none left. It may close existing ones, so it must
  // not run while conns is being walked.
  void Accept(Clock::time_point now) {
    for (;;) {
      int fd = accept4(listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;  // EAGAIN, or a connection that went away: nothing to take
      if (conns.size() >= limits.max_connections) {
        // Full: make room by dropping the connection that has waited longest without a whole
        // request. Busy ones are finishing; if all are busy, the newcomer is refused.
        auto oldest = conns.end();
        for (auto it = conns.begin(); it != conns.end(); ++it)
          if (it->second.phase == Phase::Reading && (oldest == conns.end() || it->second.since < oldest->second.since))
            oldest = it;
        if (oldest == conns.end()) {
          close(fd);
          continue;
        }
        Close(oldest);
      }
      Conn c;
      c.fd = fd;
      c.since = now;
      conns.emplace(next_id++, std::move(c));
    }
  }

  // Whether the connection is still open after taking what the socket has.
  bool ReadFrom(uint64_t id, Conn& c, Clock::time_point now) {
    char buf[8192];
    for (;;) {
      ssize_t n = recv(c.fd, buf, sizeof buf, 0);
      if (n > 0) {
        c.in.append(buf, static_cast<size_t>(n));
        // Bounds the memory one client can take: at most the limit plus two buffers, 16384 bytes,
        // is held.
        if (c.in.size() > limits.max_head_bytes + sizeof buf) break;  // refused below; read no more
        continue;
      }
      if (n == 0) return false;
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      return false;
    }
    TryRequest(id, c, now);
    return true;
  }

  // Sends what the socket takes now; the rest waits for POLLOUT. False tells the caller to close,
  // either on an error or because the last answer is out.
  bool WriteTo(uint64_t id, Conn& c, Clock::time_point now) {
    while (c.sent < c.out.size()) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
      // would end the process.
      ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
      if (n > 0) {
        c.sent += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      return false;
    }
    if (c.close_after) {
      shutdown(c.fd, SHUT_WR);
      return false;
    }
    c.out.clear();
    c.sent = 0;
    c.phase = Phase::Reading;
    c.since = now;
    // These bytes have already left the socket, so poll would not announce them and the request
    // would sit until the idle limit.
    TryRequest(id, c, now);  // a request sent behind the last one
    return true;
  }

  // When the current phase runs out. Working has no limit, since the wait is for our own worker
  // and not for the client.
  Clock::time_point Deadline(const Conn& c) const {
    auto after = [](Clock::time_point t, double s) {
      return t + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
    };
    switch (c.phase) {
      case Phase::Reading: return c.got_bytes ? after(c.first_byte, limits.request_seconds) : after(c.since, limits.idle_seconds);
      case Phase::Writing: return after(c.since, limits.write_seconds);
      case Phase::Working: break;
    }
    return Clock::time_point::max();
  }

  void Run() {
    std::vector<pollfd> fds;
    std::vector<uint64_t> ids;
    while (!stopping) {
      fds.clear();
      ids.clear();
      fds.push_back({listen_fd, POLLIN, 0});
      fds.push_back({wake_fd, POLLIN, 0});
      Clock::time_point next = Clock::now() + std::chrono::seconds(1);
      for (auto& [id, c] : conns) {
        // With no events asked for, poll still reports a hangup or an error, so a client that goes
        // away while Working is noticed.
        short events = c.phase == Phase::Reading ? POLLIN : c.phase == Phase::Writing ? POLLOUT : 0;
        fds.push_back({c.fd, events, 0});
        ids.push_back(id);
        next = std::min(next, Deadline(c));
      }
      // The cast rounds down, so one is added: with 0.4 ms left, a wait of 0 would spin until the
      // deadline.
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count() + 1;
      if (poll(fds.data(), fds.size(), static_cast<int>(std::clamp<long long>(wait, 0, 1000))) < 0 && errno != EINTR)
        break;
      const auto now = Clock::now();

      if (fds[1].revents & POLLIN) {
        uint64_t count;
        // Resets the counter before the answers are taken, so one added after the swap brings a
        // new wake.
        [[maybe_unused]] ssize_t n = read(wake_fd, &count, sizeof count);
        std::vector<Done> finished;
        {
          std::lock_guard lock(mu);
          finished.swap(done);
        }
        for (Done& d : finished) {
          auto it = conns.find(d.id);
          // Ids are not used again, so a late answer cannot reach a newer connection that was
          // given the same descriptor.
          if (it == conns.end() || it->second.phase != Phase::Working) continue;  // dropped meanwhile
          StartWriting(it->second, std::move(d.bytes), d.keep_alive, now);
          if (!WriteTo(it->first, it->second, now)) Close(it);
        }
      }
      for (size_t i = 2; i < fds.size(); ++i) {
        if (!fds[i].revents) continue;
        // Looked up again by id because sending a finished answer above may have closed it.
        // Entries 0 and 1 are the listener and the eventfd, hence i - 2.
        auto it = conns.find(ids[i - 2]);
        if (it == conns.end()) continue;
        Conn& c = it->second;
        bool open = true;
        if (c.phase == Phase::Reading && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
          open = ReadFrom(it->first, c, now);
        else if (c.phase == Phase::Writing && (fds[i].revents & (POLLOUT | POLLHUP | POLLERR)))
          open = WriteTo(it->first, c, now);
        else if (fds[i].revents & (POLLHUP | POLLERR))
          open = false;
        // ReadFrom may have just refused a request; this sends the refusal without another round
        // of poll.
        if (open && c.phase == Phase::Writing && c.sent == 0) open = WriteTo(it->first, c, now);  // a refusal
        if (!open) Close(it);
      }
      // Whole-phase bounds: a request that has not arrived whole, an idle connection, an answer
      // the client will not take.
      for (auto it = conns.begin(); it != conns.end();) {
        // Steps on before the entry can be erased; erasing from a map leaves other iterators
        // valid.
        auto cur = it++;
        Conn& c = cur->second;
        if (now < Deadline(c)) continue;
        // Only a client that has begun a request is told 408; an idle one is closed without a
        // word. If the refusal does not go out at once, the connection stays for up to
        // write_seconds more.
        if (c.phase == Phase::Reading && c.got_bytes) {
          StartWriting(c, Refusal(408, "the request took too long"), false, now);
          if (WriteTo(cur->first, c, now)) continue;
        }
        Close(cur);
      }
      // Done last, so places freed in this pass are used before a waiting connection is dropped.
      if (fds[0].revents & POLLIN) Accept(now);
    }
  }
};

SiteServer::SiteServer() : impl_(std::make_unique<Impl>(*this)) {}

// The threads must be joined first: destroying a std::thread that is still joinable ends the
// process.
SiteServer::~SiteServer() { Stop(); }

// Stops a running server first, so a failed restart leaves nothing listening. On failure why says
// what went wrong, and no thread has been started. Set address and onRefused before the call, as
// the threads use the callback without a lock.
bool SiteServer::Start(const std::string& dir, int port, std::string& why, SiteLimits limits) {
  Stop();
  Impl& m = *impl_;
  std::error_code ec;
  if (!fs::exists(dir, ec)) {
    why = "cannot serve " + dir + ": no such folder";
    return false;
  }
  if (!fs::is_directory(dir, ec)) {
    why = "cannot serve " + dir + ": not a folder";
    return false;
  }
  // Inside compares against this, so it must be canonical like the paths Resolve checks.
  m.root = fs::canonical(dir, ec);
  if (ec) {
    why = "cannot serve " + dir + ": " + ec.message();
    return false;
  }
  m.root_text = m.root.string();
  m.limits = limits;

  // Loopback unless told otherwise: then the folder is not reachable from another machine.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) {
    why = "cannot listen on " + address + ": not an IPv4 address";
    return false;
  }
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int yes = 1;
  socklen_t len = sizeof addr;
  // A queue long enough for a page that asks for many pictures at once.
  if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
      bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 256) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    why = "cannot listen on " + address + ":" + std::to_string(port) + " (" + std::strerror(errno) + ")";
    if (fd >= 0) close(fd);
    return false;
  }
  m.listen_fd = fd;
  // getsockname has filled in the port really bound, which matters when 0 was asked for.
  m.port = ntohs(addr.sin_port);
  m.wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  // An earlier Stop left this true; the new threads would return at once.
  m.stopping = false;
  for (int i = 0; i < std::max(1, limits.workers); ++i) m.workers.emplace_back([&m] { m.Work(); });
  m.loop = std::thread([&m] { m.Run(); });
  return true;
}

// Does nothing when not running, so it may be called twice. It joins the threads, so it must not
// be called from onRefused, which runs on one of them.
void SiteServer::Stop() {
  Impl& m = *impl_;
  if (m.listen_fd < 0) return;
  {
    std::lock_guard lock(m.mu);
    // Set under the lock so that a worker between testing the condition and going to sleep cannot
    // miss the notification.
    m.stopping = true;
  }
  m.jobs_cv.notify_all();
  m.Wake();
  m.loop.join();
  // A worker finishing its last job still writes to the eventfd and to done, so both are cleaned
  // up only after this.
  for (auto& w : m.workers) w.join();
  m.workers.clear();
  for (auto& [id, c] : m.conns) close(c.fd);
  m.conns.clear();
  m.jobs.clear();
  m.done.clear();
  close(m.listen_fd);
  close(m.wake_fd);
  // Marks the server as stopped for the next Stop or Start.
  m.listen_fd = m.wake_fd = -1;
}

int SiteServer::port() const { return impl_->port; }
const std::string& SiteServer::root() const { return impl_->root_text; }
std::string SiteServer::Url() const { return "http://" + address + ":" + std::to_string(impl_->port) + "/"; }

}  // namespace ws
