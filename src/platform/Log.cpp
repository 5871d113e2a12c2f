/*
 * Keeps recent log entries in memory, hands each new one to the observer and then the sink, and
 * converts levels and entries to text.
 */
#include "platform/Log.h"

#include <algorithm>

namespace ws {

void Log::Write(LogLevel level, std::string_view source, std::string text) {
  // A full list drops its oldest half at once, so the costly shift is rare. Contains and Count see
  // only what remains.
  if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin(), entries_.begin() + kMaxEntries / 2);
  entries_.push_back({level, std::move(text), std::string(source)});
  if (observer) observer(entries_.back());
  if (sink) sink(entries_.back());
}

// The text must match in full; the source is ignored.
bool Log::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

size_t Log::Count(LogLevel level) const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [&](const LogEntry& e) { return e.level == level; }));
}

const char* LogLevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

// Compares against LogLevelName, so both directions agree: "warning" parses, "Warning" does not.
std::optional<LogLevel> ParseLogLevel(std::string_view name) {
  for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
    if (name == LogLevelName(l)) return l;
  return std::nullopt;
}

// Gives "error [audio]: no clip", or "error: no clip" without a source.
std::string FormatLogLine(const LogEntry& e) {
  std::string line = LogLevelName(e.level);
  if (!e.source.empty()) line += " [" + e.source + "]";
  return line + ": " + e.text;
}

}  // namespace ws
