#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

// In rising order: a filter at one level lets that level and every later one through.
enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
  std::string source;  // the behaviour (its type name) or subsystem that wrote the line
};

// The behaviour or subsystem whose code runs now. The engine marks each call into a behaviour
// with its type name, and each service with its own name, so that a line written without a
// source of its own still says where it came from. Scopes nest; one thread runs the game.
class LogSource {
 public:
  explicit LogSource(const char* name) : previous_(current_) { current_ = name; }
  LogSource(const LogSource&) = delete;
  LogSource& operator=(const LogSource&) = delete;
  ~LogSource() { current_ = previous_; }
  // "engine" outside every scope.
  static const char* current() { return current_ ? current_ : "engine"; }

 private:
  const char* previous_;
  inline static thread_local const char* current_ = nullptr;
};

// The world's log: kept in memory for tests and the console, and handed to a sink.
class Log {
 public:
  void Debug(std::string text) { Write(LogLevel::Debug, std::move(text)); }
  void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
  void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
  void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }
  // Marked with the running behaviour or subsystem (LogSource).
  void Write(LogLevel level, std::string text) { Write(level, LogSource::current(), std::move(text)); }
  void Write(LogLevel level, std::string_view source, std::string text);

  const std::vector<LogEntry>& entries() const { return entries_; }
  bool Contains(LogLevel level, std::string_view text) const;
  size_t Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

  std::function<void(const LogEntry&)> sink;      // the runner prints here
  std::function<void(const LogEntry&)> observer;  // the world traces here

 private:
  static constexpr size_t kMaxEntries = 20000;  // a long headless run must not grow forever
  std::vector<LogEntry> entries_;
};

const char* LogLevelName(LogLevel l);
// "error", "warning", "info" or "debug"; nothing for any other word.
std::optional<LogLevel> ParseLogLevel(std::string_view name);

// "warning [KestrelAds]: Cannot load ads ...": how a line reads on a console.
std::string FormatLogLine(const LogEntry& e);

}  // namespace ws
