#include <gtest/gtest.h>

#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/device/Application.h"

namespace ws::test {
namespace {

std::vector<std::string> OpenedUrls(const TraceCollector& trace) {
  std::vector<std::string> urls;
  for (auto& e : trace.Named("link_opened")) urls.push_back(e["url"]);
  return urls;
}

// Opened links leave the game: each one handed on is in the trace, a refused one is not.
TEST(LinkTrace, EveryLinkHandedOnIsTracedAndNoRefusedOne) {
  TraceCollector trace;
  World world;
  world.traceSink = &trace;
  EXPECT_TRUE(world.app().OpenURL("https://a.example/x", world.log()));
  EXPECT_FALSE(world.app().OpenURL("file:///etc/passwd", world.log()));
  EXPECT_TRUE(world.app().OpenURL("market://details?id=g", world.log()));
  EXPECT_EQ(OpenedUrls(trace), (std::vector<std::string>{"https://a.example/x", "market://details?id=g"}));
}

class FailingOpener : public LinkOpener {
 public:
  bool Open(const std::string&, std::string& error) override {
    error = "no handler";
    return false;
  }
};

// A link whose handler could not be started is traced as such, never as opened.
TEST(LinkTrace, ALinkTheHandlerCouldNotTakeIsTracedAsNotStarted) {
  TraceCollector trace;
  World world;
  world.traceSink = &trace;
  EXPECT_TRUE(world.app().OpenURL("https://a.example/ok", world.log()));
  world.app().linkOpener = std::make_shared<FailingOpener>();
  EXPECT_FALSE(world.app().OpenURL("https://a.example/x", world.log()));
  auto events = trace.Named("link_opened");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["started"], true);
  EXPECT_EQ(events[1]["url"], "https://a.example/x");
  EXPECT_EQ(events[1]["started"], false);
}

}  // namespace
}  // namespace ws::test
