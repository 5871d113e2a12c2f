#pragma once
// What a run tells on its error stream: the log lines at or above the chosen level, each with
// its source, a line repeated word for word shown once (a level at "debug" shows every one),
// and at the end one line that sums up what went wrong, if anything: errors, warnings, saves
// that failed or were not kept, a trace that could not be written. The summary is also the
// trace's last event, `run_ended`, and decides the exit status of a run that otherwise ended
// well.
#include <iosfwd>
#include <string>
#include <unordered_set>

#include "platform/Log.h"

namespace ws {

class World;

// Exit statuses beside 0 (done), 1 (the run failed) and 2 (a wrong command line).
inline constexpr int kExitSavesLost = 3;   // a save failed, or the store could not keep any
inline constexpr int kExitTraceLost = 4;   // the event trace could not be written

class RunLog {
 public:
  RunLog(LogLevel shown, std::ostream& err) : shown_(shown), err_(&err) {}
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // A log's sink: counts every line, prints the shown ones and traces them as `log` events.
  void Print(const LogEntry& e);
  // Takes the world's log and listens to its store; the world must go before this does. `saves_expected`: the player's saves are
  // meant to outlast the run (not a test's memory store), so a store that keeps nothing is a
  // loss too.
  void Watch(World& world, bool saves_expected);
  // The event trace stopped being written: why, with the file's name.
  void TraceLost(std::string why);

  // Prints the summary line (when anything went wrong), traces `run_ended` and returns the
  // exit status: `code` when it already tells a failure, else 4 for a lost trace, 3 for lost
  // saves, 0.
  int Finish(int code);
  // "2 saves failed, 1 error, 3 warnings; first: error [InGameGUI]: ..."; empty when all went well.
  std::string Summary() const;

  size_t errors() const { return errors_; }
  size_t warnings() const { return warnings_; }
  size_t failed_saves() const { return failed_saves_; }
  size_t unkept_saves() const;

 private:
  LogLevel shown_;
  std::ostream* err_;
  World* world_ = nullptr;
  bool saves_expected_ = false;
  std::unordered_set<std::string> printed_;
  size_t errors_ = 0, warnings_ = 0;
  size_t failed_saves_ = 0, writes_ = 0;
  std::string first_problem_;  // the first error, or the first warning while there is none
  bool first_is_error_ = false;
  std::string trace_lost_;
  bool finished_ = false;
};

}  // namespace ws
