// What a run prints on its error stream, and how it ends: the level filter, folded repeats,
// the summary line, the `run_ended` event and the exit status.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/RunLog.h"
#include "platform/SettingsStore.h"
#include "platform/TraceJson.h"
#include "platform/World.h"

namespace ws {
namespace {

// A store whose disk refuses every write, as a full or failing one does.
class RefusingStore : public SettingsStore {
 public:
  bool KeepsChanges() const override { return true; }

 protected:
  // A text that is not empty means the write failed. The same words come back in the summary line
  // that the failed-save test expects.
  std::string Persist(const std::vector<PrefWrite>&) override { return "settings store s.sqlite: disk I/O error"; }
};

// The members are destroyed in reverse order, so the world goes before the trace collector it
// points at and before the stream the tests' logs print to.
struct RunLogTest : ::testing::Test {
  std::ostringstream err;
  TraceCollector trace;
  std::unique_ptr<World> world;
  // Gives the test a fresh world over `store`. The collector is shared by the worlds made in one
  // test, so their events add up unless the test clears them.
  void Make(std::unique_ptr<SettingsStore> store) {
    WorldOptions o;
    o.store = std::move(store);
    world = std::make_unique<World>(std::move(o));
    world->traceSink = &trace;
  }
};

TEST_F(RunLogTest, PrintsTheChosenLevelAndAboveAndFoldsRepeatsUnlessDebugging) {
  struct Case {
    LogLevel shown;
    std::string printed;
  };
  // All rows get the same five entries: d, i, w, w, e. At Warning, d and i are hidden and the
  // second w is folded into the first; at Debug both w lines appear.
  const Case cases[] = {
      {LogLevel::Error, "error [Store]: e\n"},
      {LogLevel::Warning, "warning [Ads]: w\nerror [Store]: e\n"},
      {LogLevel::Info, "info [Runner]: i\nwarning [Ads]: w\nerror [Store]: e\n"},
      {LogLevel::Debug, "debug [Ads]: d\ninfo [Runner]: i\nwarning [Ads]: w\nwarning [Ads]: w\nerror [Store]: e\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    RunLog log(c.shown, out);
    // An entry is built as level, text, source, while the printed line puts the source before the
    // text.
    for (const LogEntry& e : {LogEntry{LogLevel::Debug, "d", "Ads"}, LogEntry{LogLevel::Info, "i", "Runner"},
                              LogEntry{LogLevel::Warning, "w", "Ads"}, LogEntry{LogLevel::Warning, "w", "Ads"},
                              LogEntry{LogLevel::Error, "e", "Store"}})
      log.Print(e);
    EXPECT_EQ(out.str(), c.printed) << LogLevelName(c.shown);
    // Hidden or folded, every line is counted.
    EXPECT_EQ(log.warnings(), 2u);
    EXPECT_EQ(log.errors(), 1u);
  }
}

TEST_F(RunLogTest, ShownLinesBecomeLogEventsAndTheWorldsLinesArePrinted) {
  Make(std::make_unique<MemoryStore>());
  RunLog log(LogLevel::Info, err);
  log.Watch(*world, false);
  world->log().Write(LogLevel::Debug, "Ads", "hidden");
  world->log().Write(LogLevel::Info, "Runner", "shown");
  EXPECT_EQ(err.str(), "info [Runner]: shown\n");
  auto events = trace.Named("log");
  // Two lines were written and one event came out: the hidden debug line is kept from the trace as
  // well as from the stream.
  ASSERT_EQ(events.size(), 1u);
  // The frame is 0 because this world is never stepped. Comparing the whole dump also catches an
  // added or renamed field.
  EXPECT_EQ(events[0].dump(), R"({"event":"log","frame":0,"level":"info","source":"Runner","text":"shown"})");
}

TEST_F(RunLogTest, AFailedSaveIsSummedUpTracedAndEndsWithItsOwnStatus) {
  Make(std::make_unique<RefusingStore>());
  RunLog log(LogLevel::Warning, err);
  log.Watch(*world, true);
  world->log().Write(LogLevel::Warning, "Ads", "not ready");
  EXPECT_FALSE(world->prefs().SetInt("coins", 81));
  EXPECT_FALSE(world->prefs().SetInt("coins", 82));
  EXPECT_EQ(log.failed_saves(), 2u);
  EXPECT_EQ(log.Finish(0), kExitSavesLost);
  // Each refused write logs an error, so two writes give 2 saves and 2 errors, beside the one
  // warning written above. "first" quotes the first error, though the warning came earlier.
  const std::string summary =
      "2 saves failed, 2 errors, 1 warning; first: error [engine]: settings store s.sqlite: disk I/O error";
  // The leading newline makes the summary start a line of its own after the lines already printed.
  EXPECT_NE(err.str().find("\nwavestrike: " + summary + "\n"), std::string::npos) << err.str();
  auto ended = trace.Named("run_ended");
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0]["exit_code"], kExitSavesLost);
  EXPECT_EQ(ended[0]["saves_failed"], 2);
  EXPECT_EQ(ended[0]["errors"], 2);
  EXPECT_EQ(ended[0]["summary"], summary);
  // The world still traces and logs each refused write itself.
  EXPECT_EQ(trace.Named("error").size(), 2u);
}

TEST_F(RunLogTest, AStoreThatKeepsNothingLosesEverySaveOfAPlayer) {
  struct Case {
    bool saves_expected;
    int code;
    std::string line;
  };
  const Case cases[] = {
      {true, kExitSavesLost, "wavestrike: 2 saves were not kept\n"},
      {false, 0, ""},  // a test's memory store is meant to forget
  };
  for (const Case& c : cases) {
    Make(std::make_unique<MemoryStore>());
    std::ostringstream out;
    RunLog log(LogLevel::Warning, out);
    log.Watch(*world, c.saves_expected);
    // The writes succeed and log no error, so only the flag given to Watch decides whether
    // forgetting them counts as a loss.
    EXPECT_TRUE(world->prefs().SetInt("coins", 81));
    EXPECT_TRUE(world->prefs().SetString("name", "x"));
    EXPECT_EQ(log.Finish(0), c.code);
    EXPECT_EQ(out.str(), c.line);
    // The world's own trace of the writes goes on.
    EXPECT_EQ(trace.Named("setting_written").size(), 2u);
    // Without this the second case would find 4 writes in the shared collector instead of 2.
    trace.events.clear();
  }
}

TEST_F(RunLogTest, AnEarlierFailureKeepsItsStatusAndALostTraceHasItsOwn) {
  Make(std::make_unique<RefusingStore>());
  {
    // The inner scope ends this log before Make replaces the world it watches.
    RunLog log(LogLevel::Warning, err);
    log.Watch(*world, true);
    world->prefs().SetInt("coins", 1);
    log.TraceLost("cannot write the event trace to t.jsonl (No space left on device)");
    // A save and the trace are both lost here, yet the status 1 handed in comes back unchanged.
    EXPECT_EQ(log.Finish(1), 1);
  }
  Make(std::make_unique<RefusingStore>());
  RunLog log(LogLevel::Warning, err);
  log.Watch(*world, true);
  world->prefs().SetInt("coins", 1);
  log.TraceLost("cannot write the event trace to t.jsonl (No space left on device)");
  // With no earlier failure, the lost trace takes precedence over the lost save.
  EXPECT_EQ(log.Finish(0), kExitTraceLost);
  EXPECT_NE(err.str().find("wavestrike: cannot write the event trace to t.jsonl (No space left on device)\n"),
            std::string::npos);
  // The one error is the refused save; the lost trace has its own phrase and is not added to the
  // error count.
  EXPECT_NE(err.str().find("wavestrike: 1 save failed, the event trace is incomplete, 1 error;"), std::string::npos)
      << err.str();
}

TEST_F(RunLogTest, ARunWithNothingWrongSaysNothingAndEndsTheTraceWithANullSummary) {
  Make(std::make_unique<MemoryStore>());
  RunLog log(LogLevel::Warning, err);
  log.Watch(*world, false);
  world->log().Write(LogLevel::Debug, "Ads", "fine");
  EXPECT_EQ(log.Finish(0), 0);
  EXPECT_EQ(err.str(), "");
  auto ended = trace.Named("run_ended");
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_TRUE(ended[0]["summary"].is_null());
  EXPECT_EQ(ended[0]["exit_code"], 0);
}

}  // namespace
}  // namespace ws
