#include "app/RunLog.h"

#include <ostream>

#include <fmt/format.h>

#include "platform/SettingsStore.h"
#include "platform/World.h"

namespace ws {

namespace {

std::string Counted(size_t n, const char* one, const char* many) {
  return fmt::format("{} {}", n, n == 1 ? one : many);
}

}  // namespace

void RunLog::Print(const LogEntry& e) {
  const bool problem = e.level == LogLevel::Error || e.level == LogLevel::Warning;
  if (e.level == LogLevel::Error) ++errors_;
  if (e.level == LogLevel::Warning) ++warnings_;
  if (problem && (first_problem_.empty() || (e.level == LogLevel::Error && !first_is_error_))) {
    first_problem_ = FormatLogLine(e);
    first_is_error_ = e.level == LogLevel::Error;
  }
  if (e.level < shown_) return;
  // Not after the end: the trace's last line is run_ended, and its sink may be gone then.
  if (world_ && world_->tracing() && !finished_)
    world_->Trace("log", {{"level", LogLevelName(e.level)}, {"source", e.source}, {"text", e.text}});
  std::string line = FormatLogLine(e);
  if (shown_ != LogLevel::Debug && !printed_.insert(line).second) return;
  *err_ << line << "\n";
}

void RunLog::Watch(World& world, bool saves_expected) {
  world_ = &world;
  saves_expected_ = saves_expected;
  world.log().sink = [this](const LogEntry& e) { Print(e); };
  // The world already logs and traces both; these only count. A store change that reports
  // more failed writes through onError is counted the same way.
  auto on_error = std::move(world.prefs().onError);
  world.prefs().onError = [this, on_error](const std::string& message) {
    ++failed_saves_;
    if (on_error) on_error(message);
  };
  auto on_write = std::move(world.prefs().onWrite);
  world.prefs().onWrite = [this, on_write](const std::string& key, const PrefValue& v) {
    ++writes_;
    if (on_write) on_write(key, v);
  };
}

void RunLog::TraceLost(std::string why) {
  if (!trace_lost_.empty()) return;
  trace_lost_ = std::move(why);
  *err_ << "wavestrike: " << trace_lost_ << "\n";
}

size_t RunLog::unkept_saves() const {
  // A store that could only be opened read-only, or none at all: every value set this run
  // is gone when it ends.
  if (!world_ || !saves_expected_ || world_->prefs().KeepsChanges()) return 0;
  return writes_;
}

std::string RunLog::Summary() const {
  std::string parts;
  auto add = [&](const std::string& part) { parts += (parts.empty() ? "" : ", ") + part; };
  if (failed_saves_) add(Counted(failed_saves_, "save failed", "saves failed"));
  if (size_t lost = unkept_saves()) add(Counted(lost, "save was not kept", "saves were not kept"));
  if (!trace_lost_.empty()) add("the event trace is incomplete");
  if (errors_) add(Counted(errors_, "error", "errors"));
  if (warnings_) add(Counted(warnings_, "warning", "warnings"));
  if (parts.empty()) return {};
  if (!first_problem_.empty()) parts += "; first: " + first_problem_;
  return parts;
}

int RunLog::Finish(int code) {
  if (code == 0 && !trace_lost_.empty()) code = kExitTraceLost;
  if (code == 0 && (failed_saves_ || unkept_saves())) code = kExitSavesLost;
  const std::string summary = Summary();
  if (!finished_) {
    finished_ = true;
    if (!summary.empty()) *err_ << "wavestrike: " << summary << "\n";
    if (world_ && world_->tracing()) {
      const TraceValue text = summary.empty() ? TraceValue(nullptr) : TraceValue(summary);
      world_->Trace("run_ended", {{"exit_code", code},
                                  {"errors", errors_},
                                  {"warnings", warnings_},
                                  {"saves_failed", failed_saves_},
                                  {"saves_not_kept", unkept_saves()},
                                  {"summary", text}});
    }
  }
  // The last line of the trace may be the one that did not go.
  if (code == 0 && !trace_lost_.empty()) code = kExitTraceLost;
  return code;
}

}  // namespace ws
