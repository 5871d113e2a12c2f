#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

enum class LogLevel { Debug, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

// The world's log: kept in memory for tests and the console, and handed to a sink.
class Log {
 public:
  void Debug(std::string text) { Write(LogLevel::Debug, std::move(text)); }
  void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
  void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }
  void Write(LogLevel level, std::string text);

  const std::vector<LogEntry>& entries() const { return entries_; }
  bool Contains(LogLevel level, std::string_view text) const;
  size_t Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

  std::function<void(const LogEntry&)> sink;      // the runner prints here
  std::function<void(const LogEntry&)> observer;  // the world traces errors here

 private:
  static constexpr size_t kMaxEntries = 20000;  // a long headless run must not grow forever
  std::vector<LogEntry> entries_;
};

const char* LogLevelName(LogLevel l);

}  // namespace ws
