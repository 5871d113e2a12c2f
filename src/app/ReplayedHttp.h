#pragma once
// The HTTP client of a replay: no network. Each request gets the answer recorded for the
// request of the same number, handed over at the start of the frame it was recorded at, and
// traced as the real client traces it (`http_request`, `http_done` with the recorded ms).
// A request the recording has no answer for waits for ever, as an answer that never came.
#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string_view>

#include "platform/Trace.h"
#include "platform/net/Http.h"

namespace ws {

class Log;
class World;

class ReplayedHttp : public Http {
 public:
  struct Answer {
    long frame = 0;
    uint64_t request = 0;
    HttpResponse response;
  };
  ReplayedHttp(World& world, std::deque<Answer> answers) : world_(world), answers_(std::move(answers)) {}

  uint64_t Get(const std::string& url, HttpCallback done, HttpOptions options = {}) override;
  void Cancel(uint64_t id) override { callbacks_.erase(id); }
  void Deliver() override;

  using TraceHook = HttpTraceHook;
  TraceHook onTrace;

  // Answers the replay has not handed over yet.
  size_t waiting() const { return answers_.size(); }

 private:
  World& world_;
  std::deque<Answer> answers_;  // in the order they were delivered
  std::map<uint64_t, std::pair<std::string, HttpCallback>> callbacks_;
  uint64_t next_id_ = 1;
};

}  // namespace ws
