#pragma once
// HTTP GET as the game sees it. Requests run off the main thread; every completion is handed
// back on the main thread at the start of a frame (World::Step calls Deliver before any
// behaviour runs), never in the middle of a frame's walk. Reach it as world.service<Http>();
// the runner sets the libcurl client, a test may set its own.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Trace.h"

namespace ws {

struct HttpResponse {
  std::string url;
  long status = 0;              // the HTTP status; 0 when no answer came
  std::string body;
  std::string error;            // empty on success; otherwise what went wrong, for the log
  bool isNetworkError = false;  // no usable answer: refused, timed out, bad address or scheme, over the size limit
  bool isHttpError = false;     // an answer with a status of 400 or more
  double ms = 0;                // from the request to its completion
  bool ok() const { return !isNetworkError && !isHttpError; }
};

struct HttpOptions {
  long connectTimeoutMs = 5000;
  long timeoutMs = 15000;
  size_t maxBytes = size_t{4} << 20;  // a longer body fails as a network error
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// Where a client reports its downloads into the world's trace: `http_request` (url) when one
// starts, `http_done` (url, status, bytes, ms, error) before its callback runs.
using HttpTraceHook = std::function<void(std::string_view event, std::initializer_list<TraceField> fields)>;
inline void TraceHttpRequest(const HttpTraceHook& hook, const std::string& url) {
  if (hook) hook("http_request", {{"url", url}});
}
inline void TraceHttpDone(const HttpTraceHook& hook, const HttpResponse& r) {
  if (hook)
    hook("http_done", {{"url", r.url}, {"status", r.status}, {"bytes", r.body.size()}, {"ms", r.ms}, {"error", r.error}});
}

class Http {
 public:
  virtual ~Http() = default;

  // Starts a GET; `done` runs exactly once, on the main thread, from Deliver(). Only http and
  // https addresses are fetched; any other fails at the next Deliver. Returns the request's id.
  virtual uint64_t Get(const std::string& url, HttpCallback done, HttpOptions options = {}) = 0;
  // Forgets the callback of a request still running (its owner is gone); it will not run.
  virtual void Cancel(uint64_t id) = 0;
  // Runs the callbacks of the requests finished since the last call.
  virtual void Deliver() = 0;

  // What world.service<Http>() makes when nothing was set: no network at all, every request
  // failing with a network error at the next frame.
  static std::shared_ptr<Http> MakeDefault();
};

}  // namespace ws
