/*
 * Turns trace events into JSON and writes them as one line each, to a stream or a file descriptor.
 * TraceFile is opened once and then written line by line; a failure is kept as a message in error_
 * and reported as false.
 */
#include "platform/TraceJson.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

namespace ws {

namespace {

nlohmann::ordered_json Triple(const float* v) { return nlohmann::ordered_json::array({v[0], v[1], v[2]}); }

// Copies text and list elements into the JSON, so the result outlives the values the event only
// borrowed.
nlohmann::ordered_json ToJson(const TraceValue& v) {
  using K = TraceValue::Kind;
  auto list = [&](auto element) {
    auto a = nlohmann::ordered_json::array();
    for (size_t i = 0; i < v.size(); ++i) a.push_back(element(i));
    return a;
  };
  switch (v.kind()) {
    case K::Null: return nullptr;
    case K::Int: return v.integer();
    case K::Unsigned: return v.unsigned_integer();
    case K::Number: return v.number();
    case K::Bool: return v.boolean();
    case K::Text: return std::string(v.text());
    case K::Vector: return Triple(v.vector());
    case K::Numbers: return list([&](size_t i) { return v.numbers()[i]; });
    case K::Vectors: return list([&](size_t i) {
        const Vector3& p = v.vectors()[i];
        return nlohmann::ordered_json::array({p.x, p.y, p.z});
      });
    case K::Texts: return list([&](size_t i) { return v.texts()[i]; });
  }
  return nullptr;
}

}  // namespace

nlohmann::ordered_json ToJson(const TraceEvent& e) {
  nlohmann::ordered_json j;
  j["event"] = e.name;
  j["frame"] = e.frame;
  // Fields follow in the order given. One named event or frame would replace the value set above.
  for (const TraceField& f : e) j[std::string(f.name)] = ToJson(f.value);
  return j;
}

void JsonLinesSink::Write(const TraceEvent& e) { *out_ << ToJson(e).dump() << "\n"; }

TraceFile::~TraceFile() {
  if (fd_ >= 0) ::close(fd_);
}

// Returns false so that a caller can record the reason and give up in one statement.
bool TraceFile::Fail(int error_number) {
  error_ = "cannot write the event trace to " + (name_ == "-" ? std::string("standard output") : name_) + " (" +
           std::strerror(error_number) + ")";
  return false;
}

bool TraceFile::Open(const std::string& name, std::ostream& out) {
  name_ = name;
  error_.clear();
  if (name == "-") {
    out_ = &out;
    return true;
  }
  // An existing file is emptied, so the trace holds this run alone.
  fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return fd_ >= 0 || Fail(errno);
}

bool TraceFile::Write(const nlohmann::ordered_json& event) {
  if (!ok()) return false;
  // Outside text in an event (a catalogue line, a log line) may hold bytes that are not UTF-8.
  const std::string line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  if (out_) {
    // A stream keeps no reason of its own; the failed write's errno is the best there is.
    errno = 0;
    *out_ << line << std::flush;
    return *out_ || Fail(errno ? errno : EIO);
  }
  // One write per line, without a buffer of our own: what the system took stays taken.
  for (size_t done = 0; done < line.size();) {
    // The system may take only part of a line; the loop goes on from the first byte not yet
    // written.
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    // A signal arrived before any byte was taken, so the same piece is tried again.
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 sets no errno, so it is reported as a full disk.
    if (n <= 0) return Fail(n < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(n);
  }
  return true;
}

// Returns copies in the order collected; each collected event needs an "event" key, as ToJson
// gives it.
std::vector<nlohmann::ordered_json> TraceCollector::Named(std::string_view event) const {
  std::vector<nlohmann::ordered_json> out;
  for (auto& e : events)
    if (e["event"] == event) out.push_back(e);
  return out;
}

}  // namespace ws
