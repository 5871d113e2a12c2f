#include <gtest/gtest.h>

#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/device/Application.h"

namespace ws::test {
namespace {

// Opened links leave the game: each one handed on is in the trace, a refused one is not.
TEST(LinkTrace, EveryLinkHandedOnIsTracedAndNoRefusedOne) {
  World world;
  std::vector<std::string> traced;
  JsonTraceSink sink1([&](const nlohmann::ordered_json& e) {
    if (e["event"] == "link_opened") traced.push_back(e["url"]);
  });
  world.traceSink = &sink1;
  EXPECT_TRUE(world.app().OpenURL("https://a.example/x", world.log()));
  EXPECT_FALSE(world.app().OpenURL("file:///etc/passwd", world.log()));
  EXPECT_TRUE(world.app().OpenURL("market://details?id=g", world.log()));
  EXPECT_EQ(traced, (std::vector<std::string>{"https://a.example/x", "market://details?id=g"}));
}

class FailingOpener : public LinkOpener {
 public:
  bool Open(const std::string&, std::string& error) override {
    error = "no handler";
    return false;
  }
};

TEST(LinkTrace, ALinkTheHandlerCouldNotTakeIsNotTraced) {
  World world;
  int traced = 0;
  JsonTraceSink sink2([&](const nlohmann::ordered_json&) { ++traced; });
  world.traceSink = &sink2;
  world.app().linkOpener = std::make_shared<FailingOpener>();
  EXPECT_FALSE(world.app().OpenURL("https://a.example/x", world.log()));
  EXPECT_EQ(traced, 0);
}

}  // namespace
}  // namespace ws::test
