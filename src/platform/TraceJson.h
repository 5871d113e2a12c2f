#pragma once
// The trace in JSON: one object per event, "event" and "frame" first, then the fields in the
// order given.
#include <functional>
#include <iosfwd>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Trace.h"

namespace ws {

nlohmann::ordered_json ToJson(const TraceEvent& e);

// Writes each event as one line.
class JsonLinesSink : public TraceSink {
 public:
  explicit JsonLinesSink(std::ostream& out) : out_(&out) {}
  void Write(const TraceEvent& e) override;

 private:
  std::ostream* out_;
};

// Hands each event, as JSON, to a function: for a runner or a test that reacts as events come.
class JsonTraceSink : public TraceSink {
 public:
  using Handler = std::function<void(const nlohmann::ordered_json&)>;
  explicit JsonTraceSink(Handler h) : handler_(std::move(h)) {}
  void Write(const TraceEvent& e) override { handler_(ToJson(e)); }

 private:
  Handler handler_;
};

// Keeps every event, for tests.
class TraceCollector : public TraceSink {
 public:
  std::vector<nlohmann::ordered_json> events;
  void Write(const TraceEvent& e) override { events.push_back(ToJson(e)); }
  // The events of one name, in order.
  std::vector<nlohmann::ordered_json> Named(std::string_view event) const;
};

}  // namespace ws
