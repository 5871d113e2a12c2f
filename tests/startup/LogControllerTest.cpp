/*
 * Checks that LogController copies its scene fields into static switches on creation, and that
 * DebugLog obeys the logging switch while warnings do not.
 */
#include "startup/LogController.h"

#include <gtest/gtest.h>

#include "startup/DebugLog.h"

namespace ws::test {
namespace {

TEST(LogController, SwitchesComeFromTheSceneValues) {
  struct Case {
    bool allow_logs, make_domain_down;
  };
  for (auto c : {Case{true, false}, Case{false, true}, Case{false, false}, Case{true, true}}) {
    World w;
    // Creation work waits for EndBuild, so the fields set in between are the ones copied. Outside
    // a build the component would take its defaults at once, as the next test relies on.
    w.BeginBuild();
    auto& lc = w.CreateObject("LogController").AddComponent<LogController>();
    lc.allow_logs = c.allow_logs;
    lc.make_domain_down = c.make_domain_down;
    w.EndBuild();
    EXPECT_EQ(LogController::can_show_logs, c.allow_logs);
    EXPECT_EQ(LogController::server_down, c.make_domain_down);

    DebugLog(w, "a debug line");
    w.log().Warning("a warning");
    EXPECT_EQ(w.log().Contains(LogLevel::Debug, "a debug line"), c.allow_logs);
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "a warning"));
  }
}

TEST(LogController, DebugLinesAreOffUntilAControllerSaysSo) {
  World w;
  EXPECT_FALSE(LogController::can_show_logs);
  // A line sent while logging is off is dropped.
  DebugLog(w, "too early");
  EXPECT_EQ(w.log().Count(LogLevel::Debug), 0u);
  w.CreateObject("LogController").AddComponent<LogController>();  // allow_logs is on by default
  DebugLog(w, "now");
  EXPECT_TRUE(w.log().Contains(LogLevel::Debug, "now"));
}

}  // namespace
}  // namespace ws::test
