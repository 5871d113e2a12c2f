#pragma once
// The real HTTP client: libcurl's multi interface driven by one worker thread. Get() only
// queues the request and wakes the worker; Deliver() only takes the finished answers out of a
// locked queue and runs their callbacks, so neither ever waits on the network (unless in
// lockstep, below). Only http and
// https are fetched (redirects too); each request has its connect and total timeouts and a
// size limit, past which the transfer is stopped at once and fails as a network error.
// Destroying the client stops the worker and drops the callbacks of requests still running.
// The worker, and libcurl itself (CurlLibrary), start with the first request.
//
//   auto http = std::make_shared<CurlHttp>();
//   http->onTrace = [&world](std::string_view e, std::initializer_list<TraceField> f) { world.Trace(e, f); };
//   world.set_service<Http>(http);
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/Trace.h"
#include "platform/net/Http.h"

namespace ws {

class CurlHttp : public Http {
 public:
  CurlHttp();
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  uint64_t Get(const std::string& url, HttpCallback done, HttpOptions options = {}) override;
  void Cancel(uint64_t id) override;
  void Deliver() override;

  // Where the client reports `http_request` (url, from Get) and `http_done` (url, status,
  // bytes, ms, error, from Deliver before the callback). Both run on the main thread.
  using TraceHook = HttpTraceHook;
  TraceHook onTrace;

  // Requests started and not yet delivered or cancelled.
  size_t pending() const { return callbacks_.size(); }

  // Off, a frame never waits on the network (a player's window). On, each Deliver first waits
  // until every request still out has its answer, so that a run with nobody watching (headless,
  // a screenshot) sees each answer at the frame after its request however busy the machine
  // is, and its trace is the same from run to run.
  bool lockstep = false;

 private:
  struct Worker;  // the thread, the curl handles and the queues it shares with the main thread
  std::unique_ptr<Worker> worker_;
  std::unordered_map<uint64_t, HttpCallback> callbacks_;  // main thread only
  uint64_t next_id_ = 1;
};

}  // namespace ws
