#include "platform/net/CurlHttp.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "platform/net/CurlLibrary.h"

namespace ws {

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

struct CurlHttp::Worker {
  struct Request {
    uint64_t id;
    std::string url;
    HttpOptions options;
    Clock::time_point start;
  };
  struct Finished {
    uint64_t id;
    HttpResponse response;
  };
  struct Transfer {
    uint64_t id;
    const CurlLibrary* curl = nullptr;
    CURL* easy = nullptr;
    std::string url;
    std::string body;
    size_t maxBytes = 0;
    bool over = false;
    size_t headerBytes = 0;
    bool headersDone = false;  // the blank line after the last answer's headers came
    bool headersOver = false;
    Clock::time_point start;
    char error[CURL_ERROR_SIZE] = {};
  };

  const CurlLibrary* curl = nullptr;
  std::string setupError;  // why there is no multi handle
  CURLM* multi = nullptr;
  std::mutex mu;
  // Shared with the main thread, under mu.
  std::vector<Request> incoming;
  std::vector<uint64_t> cancels;
  std::vector<Finished> finished;
  std::vector<Finished> spent;  // delivered answers, freed here rather than in a frame
  // The main thread's: answers delivered and not yet handed back to `spent`.
  std::vector<Finished> delivered;
  void HandBack() {  // under mu
    if (spent.empty()) {
      spent.swap(delivered);
    } else {
      for (auto& f : delivered) spent.push_back(std::move(f));
      delivered.clear();
    }
  }
  bool stop = false;
  std::atomic<bool> anyFinished = false;  // lets an idle Deliver skip the lock
  std::condition_variable someFinished;   // told when answers join `finished`
  // The worker's own.
  std::unordered_map<uint64_t, std::unique_ptr<Transfer>> running;
  std::vector<CURL*> idle;  // finished handles kept for the next requests (reset first)
  std::thread thread;

  // Made by the first request, on the main thread: that is when libcurl is opened.
  Worker() {
    curl = CurlLibrary::Get(setupError);
    if (curl) multi = curl->multi_init();
    if (curl && !multi) setupError = "libcurl could not make a multi handle";
    thread = std::thread([this] { Run(); });
  }

  ~Worker() {
    {
      std::lock_guard lock(mu);
      stop = true;
    }
    if (multi) curl->multi_wakeup(multi);
    thread.join();
    if (multi) curl->multi_cleanup(multi);
  }

  void Wake() {
    if (multi) curl->multi_wakeup(multi);
  }

  static constexpr size_t kIdleHandles = 16;

  static size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const CurlLibrary* curl = t->curl;
    size_t n = size * count;
    if (n > t->maxBytes - t->body.size()) {
      t->over = true;
      return 0;  // stops the transfer now: the rest is never read
    }
    if (t->body.empty()) {
      // Room for the whole body at once when its length is announced (within the limit).
      curl_off_t length = -1;
      if (curl->easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
        t->body.reserve(std::min(static_cast<size_t>(length), t->maxBytes));
    }
    t->body.append(data, n);
    return n;
  }

  // Headers are bounded like bodies: all of a transfer's together (redirects included) may
  // take kMaxHeaderBytes, which is also libcurl's own limit for one header line; a line past
  // that fails inside libcurl as "Out of memory" before this sees it.
  static constexpr size_t kMaxHeaderBytes = size_t{100} << 10;

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (n > kMaxHeaderBytes - std::min(t->headerBytes, kMaxHeaderBytes)) {
      t->headersOver = true;
      return 0;
    }
    t->headerBytes += n;
    const std::string_view line(data, n);
    if (line.starts_with("HTTP/")) t->headersDone = false;  // a redirect's next answer begins
    if (line == "\r\n" || line == "\n") t->headersDone = true;
    return n;
  }

  static HttpResponse Failure(const std::string& url, std::string error, Clock::time_point start) {
    HttpResponse r;
    r.url = url;
    r.isNetworkError = true;
    r.error = std::move(error);
    r.ms = MsSince(start);
    return r;
  }

  void Start(Request& req, std::vector<Finished>& done) {
    if (!multi) {
      done.push_back({req.id, Failure(req.url, "the HTTP client could not be set up: " + setupError, req.start)});
      return;
    }
    auto t = std::make_unique<Transfer>();
    t->id = req.id;
    t->curl = curl;
    t->url = req.url;
    t->maxBytes = req.options.maxBytes;
    t->start = req.start;
    if (!idle.empty()) {
      t->easy = idle.back();
      idle.pop_back();
    } else {
      t->easy = curl->easy_init();
    }
    if (!t->easy) {
      done.push_back({req.id, Failure(req.url, "the HTTP client could not make a request", req.start)});
      return;
    }
    CURL* e = t->easy;
    curl->easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, req.options.connectTimeoutMs);
    curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, req.options.timeoutMs);
    // An announced length over the limit fails before the body comes; OnData catches the rest.
    curl->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.options.maxBytes));
    curl->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl->easy_setopt(e, CURLOPT_USERAGENT, "wavestrike");
    curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnData);
    curl->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl->easy_setopt(e, CURLOPT_HEADERFUNCTION, &Worker::OnHeader);
    curl->easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl->easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl->easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (curl->multi_add_handle(multi, e) != CURLM_OK) {
      curl->easy_cleanup(e);
      done.push_back({req.id, Failure(req.url, "the HTTP client could not start the request", req.start)});
      return;
    }
    running.emplace(req.id, std::move(t));
  }

  HttpResponse Result(Transfer& t, CURLcode code) {
    HttpResponse r;
    r.url = t.url;
    r.ms = MsSince(t.start);
    curl->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    if (t.headersOver || (code == CURLE_OUT_OF_MEMORY && !t.headersDone)) {
      r.isNetworkError = true;
      r.error = fmt::format("the answer's headers are longer than the limit of {} bytes", kMaxHeaderBytes);
    } else if (t.over || code == CURLE_FILESIZE_EXCEEDED) {
      r.isNetworkError = true;
      r.error = fmt::format("the answer is longer than the limit of {} bytes", t.maxBytes);
    } else if (code != CURLE_OK) {
      r.isNetworkError = true;
      r.error = t.error[0] ? std::string(t.error) : std::string(curl->easy_strerror(code));
    } else if (r.status >= 400) {
      r.isHttpError = true;
      r.error = fmt::format("HTTP status {}", r.status);
      r.body = std::move(t.body);
    } else {
      r.body = std::move(t.body);
    }
    return r;
  }

  void Drop(uint64_t id) {
    auto it = running.find(id);
    if (it == running.end()) return;
    CURL* e = it->second->easy;
    curl->multi_remove_handle(multi, e);
    running.erase(it);
    if (idle.size() < kIdleHandles) {
      curl->easy_reset(e);
      idle.push_back(e);
    } else {
      curl->easy_cleanup(e);
    }
  }

  void Run() {
    std::vector<Request> add;
    std::vector<uint64_t> drop;
    std::vector<Finished> done;
    std::vector<Finished> garbage;
    for (;;) {
      {
        std::lock_guard lock(mu);
        if (stop) break;
        add.swap(incoming);
        drop.swap(cancels);
        garbage.swap(spent);
      }
      garbage.clear();
      for (auto& r : add) Start(r, done);
      add.clear();
      for (uint64_t id : drop) Drop(id);
      drop.clear();

      if (multi) {
        int still = 0;
        curl->multi_perform(multi, &still);
        int left = 0;
        while (CURLMsg* m = curl->multi_info_read(multi, &left)) {
          if (m->msg != CURLMSG_DONE) continue;
          Transfer* t = nullptr;
          curl->easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
          CURLcode code = m->data.result;
          done.push_back({t->id, Result(*t, code)});
          Drop(t->id);
        }
      }
      if (!done.empty()) {
        std::lock_guard lock(mu);
        for (auto& f : done) finished.push_back(std::move(f));
        done.clear();
        anyFinished.store(true, std::memory_order_release);
        someFinished.notify_all();
      }
      if (multi) {
        // Sleeps until a socket is ready, curl's next timeout, or a wake-up from the main thread.
        curl->multi_poll(multi, nullptr, 0, 1000, nullptr);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    for (auto& [id, t] : running) {
      curl->multi_remove_handle(multi, t->easy);
      curl->easy_cleanup(t->easy);
    }
    running.clear();
    for (CURL* e : idle) curl->easy_cleanup(e);
    idle.clear();
  }
};

CurlHttp::CurlHttp() = default;  // the worker, and libcurl with it, come with the first request

CurlHttp::~CurlHttp() = default;  // the worker stops and joins; waiting callbacks never run

uint64_t CurlHttp::Get(const std::string& url, HttpCallback done, HttpOptions options) {
  uint64_t id = next_id_++;
  TraceHttpRequest(onTrace, url);
  callbacks_.emplace(id, std::move(done));
  if (!worker_) worker_ = std::make_unique<Worker>();
  {
    std::lock_guard lock(worker_->mu);
    worker_->incoming.push_back({id, url, options, Clock::now()});
  }
  worker_->Wake();
  return id;
}

void CurlHttp::Cancel(uint64_t id) {
  if (callbacks_.erase(id) == 0 || !worker_) return;
  {
    std::lock_guard lock(worker_->mu);
    worker_->cancels.push_back(id);
  }
  worker_->Wake();
}

// The frame never waits for the worker: when it holds the lock, the answers wait a frame.
// In lockstep the frame waits for every request still out (each within its own timeouts).
void CurlHttp::Deliver() {
  if (!worker_) return;  // nothing was ever asked
  Worker& w = *worker_;
  const bool wait = lockstep && !callbacks_.empty();
  if (!wait && !w.anyFinished.load(std::memory_order_acquire) && w.delivered.empty()) return;
  std::vector<Worker::Finished> due;
  {
    std::unique_lock lock(w.mu, std::defer_lock);
    if (wait) {
      lock.lock();
      w.someFinished.wait(lock, [&] {
        size_t answered = 0;
        for (const auto& f : w.finished) answered += callbacks_.count(f.id);
        return answered >= callbacks_.size();
      });
    } else if (!lock.try_lock()) {
      return;
    }
    due.swap(w.finished);
    w.anyFinished.store(false, std::memory_order_relaxed);
    w.HandBack();
  }
  // A callback may start or cancel other requests: each one is taken out before it runs.
  for (auto& f : due) {
    auto it = callbacks_.find(f.id);
    if (it == callbacks_.end()) continue;  // cancelled while it ran
    HttpCallback done = std::move(it->second);
    callbacks_.erase(it);
    const HttpResponse& r = f.response;
    TraceHttpDone(onTrace, r);
    if (done) done(r);
  }
  // The bodies go back to the worker to be freed: a frame only pays for the swaps.
  for (auto& f : due) w.delivered.push_back(std::move(f));
  std::unique_lock lock(w.mu, std::try_to_lock);
  if (lock) w.HandBack();
}

}  // namespace ws
