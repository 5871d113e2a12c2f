#pragma once
// The trace in JSON: one object per event, "event" and "frame" first, then the fields in the
// order given.
#include <functional>
#include <iosfwd>
#include <string>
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

// The trace file of a run (or standard output), one event a line. Each line is handed to the
// system as it is written, so a run that is killed leaves every line it traced behind; a line
// that cannot be written (a full disk, a file that takes no writes) ends the writing and is
// reported by ok() and error(), never passed over.
class TraceFile {
 public:
  TraceFile() = default;
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;
  ~TraceFile();

  // "-" writes to `out`; any other name is created or emptied. False, with error() set, when
  // the file cannot be opened.
  bool Open(const std::string& name, std::ostream& out);
  // False once a write has failed; nothing more is written then.
  bool Write(const nlohmann::ordered_json& event);
  bool ok() const { return error_.empty(); }
  // "cannot write the event trace to NAME (REASON)"; empty while all is well.
  const std::string& error() const { return error_; }

 private:
  bool Fail(int error_number);
  std::string name_;
  int fd_ = -1;
  std::ostream* out_ = nullptr;
  std::string error_;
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
