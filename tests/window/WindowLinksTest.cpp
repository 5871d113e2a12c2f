// Links opened from the window's frame loop go to the desktop's link handler, here a stand-in
// script in place of xdg-open: the menu's rate button starts it with the link, and a handler
// that cannot start, or finds nothing to open the link with, is reported as such.
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/WindowLoop.h"
#include "platform/TraceJson.h"
#include "platform/device/Application.h"
#include "promotion/links.h"
#include "startup/SavedKeys.h"
#include "WindowFixture.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

class WindowLinks : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    dir_ = fs::temp_directory_path() / ("ws_window_links_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    world().traceSink = &trace_;
    world().prefs().SetInt(keys::kLanguageSelected, 1);
    world().LoadSceneNow("main_menu");
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
    WindowTest::TearDown();
  }
  // A handler that writes down its arguments, then runs `last`.
  std::string Handler(const std::string& last) {
    fs::path script = dir_ / "handler";
    std::ofstream f(script);
    f << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (dir_ / "args").string() << "'\n"
      << last << "\n";
    f.close();
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
  }
  // A few frames of the window's loop with `program` as the link handler; the menu's rate
  // button is pressed before the second step. Waits for the handler before it returns.
  void RateThroughTheLoop(const std::string& program) {
    WindowLoopOptions o;
    o.frames = 4;
    o.linkOpener = program;
    int step = 0;
    o.beforeStep = [&] {
      if (++step == 2) {
        EXPECT_TRUE(At("Canvas/MainMenu/Rate").GetComponent<Button>()->Press());
      }
      return true;
    };
    std::ostringstream err;
    ASSERT_EQ(RunWindowLoop(world(), window(), o, err), 0) << err.str();
    auto opener = std::dynamic_pointer_cast<XdgLinkOpener>(world().app().linkOpener);
    ASSERT_NE(opener, nullptr) << "the loop installs the desktop's opener";
    opener->WaitAll(world().log());
  }
  std::string Args() {
    std::ifstream in(dir_ / "args");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Warned(std::string_view piece) {
    for (const LogEntry& e : world().log().entries())
      if (e.level == LogLevel::Warning && e.text.find(piece) != std::string::npos) return true;
    return false;
  }

  fs::path dir_;
  TraceCollector trace_;
};

TEST_F(WindowLinks, TheRateButtonStartsTheHandlerWithTheStoreLink) {
  RateThroughTheLoop(Handler("exit 0"));
  ASSERT_FALSE(links::rate_us_link.empty());
  EXPECT_EQ(Args(), links::rate_us_link + "\n");
  auto opened = trace_.Named("link_opened");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["url"], links::rate_us_link);
  EXPECT_EQ(opened[0]["started"], true);
  EXPECT_FALSE(Warned("Nothing could open"));
  EXPECT_TRUE(world().app().recordedLinks().empty()) << "no link is only recorded";
}

TEST_F(WindowLinks, AHandlerThatCannotOpenTheLinkIsWarnedAboutAndAMissingOneIsNotCountedAsStarted) {
  RateThroughTheLoop(Handler("exit 3"));  // what xdg-open answers when no browser or store is there
  EXPECT_EQ(Args(), links::rate_us_link + "\n");
  EXPECT_TRUE(Warned("Nothing could open \"" + links::rate_us_link + "\""));

  trace_.events.clear();
  RateThroughTheLoop((dir_ / "no-such-handler").string());
  auto opened = trace_.Named("link_opened");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["started"], false);
  EXPECT_TRUE(Warned("could not start the link handler"));
}

}  // namespace
}  // namespace ws::test
