#include <gtest/gtest.h>

#include "menus/Share.h"
#include "platform/TraceJson.h"
#include "platform/device/Application.h"
#include "platform/share/ShareSheet.h"
#include "promotion/links.h"

namespace ws::test {
namespace {

TEST(Share, OnAndroidTheSheetGetsTheGamesTitleSubjectAndRateLink) {
  World world;
  std::vector<nlohmann::ordered_json> events;
  JsonTraceSink sink1([&](const nlohmann::ordered_json& e) {
    if (e["event"] != "message_sent") events.push_back(e);
  });
  world.traceSink = &sink1;
  links::rate_us_link = "market://details?id=g";
  auto sheet = std::make_shared<HeadlessShareSheet>();
  InstallShareSheet(world, sheet);
  Share& share = world.CreateObject("Share").AddComponent<Share>();
  world.CreateObject("Other");
  share.gameObject().SendMessage("share_game");
  ASSERT_EQ(sheet->shown.size(), 1u);
  EXPECT_EQ(sheet->shown[0],
            (ShareRequest{"Wavestrike", "Real awesome game", "Try this game as a challenge market://details?id=g"}));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].dump(), R"({"event":"share","frame":0,"text":"Try this game as a challenge market://details?id=g"})");
}

TEST(Share, ElsewhereNothingHappens) {
  for (RuntimePlatform p : {RuntimePlatform::IPhonePlayer, RuntimePlatform::WindowsPlayer, RuntimePlatform::Editor,
                            RuntimePlatform::Other}) {
    World world;
    int traced = 0;
    JsonTraceSink sink2([&](const nlohmann::ordered_json&) { ++traced; });
    world.traceSink = &sink2;
    world.app().platform = p;
    world.CreateObject("Share").AddComponent<Share>().share_game();
    EXPECT_TRUE(static_cast<HeadlessShareSheet&>(ShareSheetOf(world)).shown.empty());
    EXPECT_EQ(traced, 0);
  }
}

}  // namespace
}  // namespace ws::test
