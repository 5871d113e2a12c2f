/*
 * Checks the application object that a World hands out: its default platform values, which links
 * OpenURL accepts, how a link reaches an external handler process, and how Unix seconds become
 * calendar dates. The link table runs against the opener a fresh World comes with, which keeps
 * accepted links in recordedLinks; two other tests swap in an XdgLinkOpener that runs a small
 * shell script from a temporary directory. With that opener OpenURL tells only whether the handler
 * started, so WaitAll has to come before its output or exit status is examined. The last test
 * replaces the clock and the zone offset, so the machine's own time plays no part.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/World.h"
#include "platform/device/Application.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

// The level is tested along with the text, so another kind of entry with the same words does not
// count. The piece may stand anywhere in the entry, and an empty log gives false.
bool WarnedAbout(const Log& log, std::string_view piece) {
  for (const LogEntry& e : log.entries())
    if (e.level == LogLevel::Warning && e.text.find(piece) != std::string::npos) return true;
  return false;
}

TEST(Application, ShipsAsAnAndroidBuildOnALandscapeScreen) {
  World w;
  const Application& app = w.app();
  EXPECT_EQ(app.platform, RuntimePlatform::Android);
  EXPECT_EQ(app.identifier, "com.wavestrike.game");
  EXPECT_EQ(app.internetReachability, NetworkReachability::ViaLocalArea);
  EXPECT_EQ(app.screenWidth, 1280);
  EXPECT_EQ(app.screenHeight, 720);
  EXPECT_FALSE(app.isDebugBuild) << "a release build unless the runner is told otherwise, however it was compiled";
  w.app().Quit();
  EXPECT_TRUE(w.app().quitRequested);
}

TEST(Application, OpensOnlyWebAndStoreLinks) {
  struct Case {
    const char* url;
    const char* refusal;  // nullptr: opened; else a piece of the warning
  } cases[] = {
      {"https://play.google.com/store/apps/details?id=com.wavestrike.game", nullptr},
      {"http://example.com", nullptr},
      {"HTTPS://EXAMPLE.COM/Path", nullptr},
      {"market://details?id=com.wavestrike.game", nullptr},
      {"itms-apps://itunes.apple.com/app/id123", nullptr},
      {"", "empty"},
      {"file:///etc/passwd", "scheme 'file'"},
      {"javascript:alert(1)", "scheme 'javascript'"},
      {"intent://scan#Intent;end", "scheme 'intent'"},
      {"mailto:someone@example.com", "scheme 'mailto'"},
      {"/usr/bin/xterm", "no scheme"},
      {"--help", "no scheme"},
      {"https://", "no host"},
      {"https:///etc/passwd", "no host"},
      {"https:example.com", "no host"},
      {"market:", "empty after its scheme"},
      {"https://example.com/a b", "spaces or control characters"},
      {"https://example.com/\nrm -rf ~", "spaces or control characters"},
  };
  World w;
  std::vector<std::string> opened;
  for (const Case& c : cases) {
    // Without this, a warning from an earlier refusal could satisfy or spoil the checks of the
    // present case.
    w.log().Clear();
    bool ok = w.app().OpenURL(c.url, w.log());
    EXPECT_EQ(ok, c.refusal == nullptr) << c.url;
    if (ok) {
      opened.push_back(c.url);
      EXPECT_EQ(w.log().Count(LogLevel::Warning), 0u) << c.url;
    } else {
      EXPECT_TRUE(WarnedAbout(w.log(), c.refusal)) << c.url;
    }
  }
  // One World serves the whole table, so this compares order and spelling as well as number: five
  // links, with the upper-case one kept as it was written.
  EXPECT_EQ(w.app().recordedLinks(), opened) << "the recording opener kept exactly the opened links";
  // Relies on the last row being a link with a newline in it, as the log was cleared just before
  // that row. A row added after it would make this check look at a different link.
  EXPECT_EQ(w.log().entries().back().text.find('\n'), std::string::npos)
      << "a refused link does not break the log line";
}

// The real opener with a stand-in handler that writes down the arguments it was given.
TEST(Application, TheRealOpenerPassesTheLinkAsOneArgumentWithoutAShell) {
  // The process id keeps two test processes running at once out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("ws_opener_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path script = dir / "handler";
  fs::path out = dir / "args";
  {
    // The inner block closes the stream, which writes the script out before it is started.
    std::ofstream f(script);
    // Each argument goes on a line of its own, so a link split in two would show up as two lines.
    f << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string() << "'\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  fs::path bait = dir / "pwned";
  // OpenURL refuses links with spaces, so ${IFS} takes the place of one: a shell that expanded
  // this text would run touch and create the bait file.
  std::string url = "https://example.com/?q=$(touch${IFS}" + bait.string() + ")&x=`id`;echo|cat";

  World w;
  auto opener = std::make_shared<XdgLinkOpener>(script.string());
  w.app().linkOpener = opener;
  ASSERT_TRUE(w.app().OpenURL(url, w.log()));
  // The handler is a separate process; until it has ended, the args file may be absent or
  // incomplete.
  opener->WaitAll(w.log());
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), url + "\n") << "one argument, byte for byte";
  EXPECT_FALSE(fs::exists(bait)) << "nothing in the link was run";
  // The recording opener was replaced above, so nothing is recorded although the link was opened.
  EXPECT_TRUE(w.app().recordedLinks().empty());

  w.app().linkOpener = std::make_shared<XdgLinkOpener>((dir / "missing").string());
  EXPECT_FALSE(w.app().OpenURL("https://example.com", w.log()));
  EXPECT_TRUE(WarnedAbout(w.log(), "could not start the link handler"));
  fs::remove_all(dir);
}

// A handler that starts but cannot open the link (xdg-open exits 3 when no browser or store
// is there, 4 when opening failed) is warned about once it has finished; a handler that
// succeeds is not.
TEST(Application, AHandlerThatFindsNothingToOpenTheLinkIsWarnedAbout) {
  fs::path dir = fs::temp_directory_path() / ("ws_opener_status_" + std::to_string(getpid()));
  fs::create_directories(dir);
  struct Case {
    const char* script;
    const char* warning;  // null: none
  } cases[] = {{"exit 0", nullptr}, {"exit 3", "exited with status 3"}, {"kill -9 $$", "stopped by signal 9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The cases overwrite one and the same file, which works because WaitAll has seen the previous
    // handler end.
    fs::path script = dir / "handler";
    {
      std::ofstream f(script);
      f << "#!/bin/sh\n" << c.script << "\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    World w;
    auto opener = std::make_shared<XdgLinkOpener>(script.string());
    w.app().linkOpener = opener;
    // True for all three scripts, since the exit status is not known until WaitAll.
    ASSERT_TRUE(w.app().OpenURL("https://example.com/a", w.log())) << "the handler started";
    opener->WaitAll(w.log());
    if (c.warning) {
      EXPECT_TRUE(WarnedAbout(w.log(), "Nothing could open \"https://example.com/a\""));
      EXPECT_TRUE(WarnedAbout(w.log(), c.warning));
    } else {
      EXPECT_EQ(w.log().Count(LogLevel::Warning), 0u);
    }
  }
  fs::remove_all(dir);
}

// The rows sit on the edges of the conversion: -1 has to go back to the previous day instead of
// rounding towards zero, 2000 is a century year that does have a leap day, and 2147483648 is one
// more than a signed 32-bit integer holds.
TEST(Application, CalendarDatesFromUnixTime) {
  struct Case {
    int64_t unix;
    DateTime expect;
  } cases[] = {
      {0, {1970, 1, 1, 0, 0, 0, DayOfWeek::Thursday}},
      {-1, {1969, 12, 31, 23, 59, 59, DayOfWeek::Wednesday}},
      {951782400, {2000, 2, 29, 0, 0, 0, DayOfWeek::Tuesday}},
      {1709987400, {2024, 3, 9, 12, 30, 0, DayOfWeek::Saturday}},
      {2147483648, {2038, 1, 19, 3, 14, 8, DayOfWeek::Tuesday}},
      {4102444800, {2100, 1, 1, 0, 0, 0, DayOfWeek::Friday}},
  };
  for (const Case& c : cases) EXPECT_EQ(DateTime::FromUnix(c.unix), c.expect) << c.unix;
}

TEST(Application, InjectedClockAndZoneGiveLocalAndUtcDates) {
  World w;
  Application& app = w.app();
  app.clock = [] { return int64_t{1709987400}; };  // Saturday 2024-03-09 12:30 UTC
  struct Case {
    int offset_minutes;
    DateTime local;
  } cases[] = {
      {0, {2024, 3, 9, 12, 30, 0, DayOfWeek::Saturday}},
      {-13 * 60, {2024, 3, 8, 23, 30, 0, DayOfWeek::Friday}},
      {10 * 60, {2024, 3, 9, 22, 30, 0, DayOfWeek::Saturday}},
      {12 * 60 + 45, {2024, 3, 10, 1, 15, 0, DayOfWeek::Sunday}},
  };
  // The offset has to carry into the day and the weekday: -780 minutes turns 12:30 on Saturday
  // into 23:30 on Friday, and 765 minutes turns it into 01:15 on Sunday. UtcNow must not move with
  // it.
  for (const Case& c : cases) {
    app.utcOffsetMinutes = c.offset_minutes;
    EXPECT_EQ(app.Now(), c.local) << c.offset_minutes;
    EXPECT_EQ(app.UtcNow(), (DateTime{2024, 3, 9, 12, 30, 0, DayOfWeek::Saturday})) << c.offset_minutes;
  }
}

}  // namespace
}  // namespace ws
