#pragma once
// The browser's HTTP client: the page's fetch (emscripten's fetch API) behind the same Http
// interface as libcurl's on the desktop. Get() starts the download; the browser reports its end
// between frames, and Deliver() runs the callbacks at the start of the next frame, as ever.
// Only http and https are fetched; a body longer than the request's limit fails as a network
// error, a status of 400 or more as an HTTP error, no answer at all (refused, timed out, or
// withheld by the browser because the other site sends no CORS headers) as a network error.
// There are no threads in the page, so a frame cannot wait for an answer: no lockstep.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/net/Http.h"

namespace ws {

class FetchHttp : public Http {
 public:
  FetchHttp();
  ~FetchHttp() override;  // downloads still out are closed; their callbacks never run
  FetchHttp(const FetchHttp&) = delete;
  FetchHttp& operator=(const FetchHttp&) = delete;

  uint64_t Get(const std::string& url, HttpCallback done, HttpOptions options = {}) override;
  void Cancel(uint64_t id) override;
  void Deliver() override;

  HttpTraceHook onTrace;  // `http_request` from Get, `http_done` from Deliver before the callback

  size_t pending() const { return callbacks_.size(); }

  struct Shared;  // what the browser's callbacks reach: the finished answers

 private:
  std::shared_ptr<Shared> shared_;
  std::unordered_map<uint64_t, HttpCallback> callbacks_;
  uint64_t next_id_ = 1;
};

}  // namespace ws
