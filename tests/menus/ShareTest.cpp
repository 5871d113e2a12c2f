/*
 * Checks sharing from the named message to the share sheet and the trace: one request with title,
 * subject and text on Android, and neither sheet nor event on the other platforms.
 */
#include <gtest/gtest.h>

#include "menus/Share.h"
#include "platform/TraceJson.h"
#include "platform/device/Application.h"
#include "platform/share/ShareSheet.h"
#include "promotion/links.h"

namespace ws::test {
namespace {

TEST(Share, OnAndroidTheSheetGetsTheGamesTitleSubjectAndRateLink) {
  TraceCollector trace;
  World world;
  world.traceSink = &trace;
  std::vector<nlohmann::ordered_json> events = trace.Named("share");
  // The link is a global and is appended to the shared text, so it has to be set before the
  // message is sent.
  links::rate_us_link = "market://details?id=g";
  auto sheet = std::make_shared<HeadlessShareSheet>();
  InstallShareSheet(world, sheet);
  Share& share = world.CreateObject("Share").AddComponent<Share>();
  world.CreateObject("Other");
  share.gameObject().SendMessage("share_game");
  events = trace.Named("share");
  ASSERT_EQ(sheet->shown.size(), 1u);
  EXPECT_EQ(sheet->shown[0],
            (ShareRequest{"Wavestrike", "Real awesome game", "Try this game as a challenge market://details?id=g"}));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].dump(), R"({"event":"share","frame":0,"text":"Try this game as a challenge market://details?id=g"})");
}

TEST(Share, ElsewhereNothingHappens) {
  for (RuntimePlatform p : {RuntimePlatform::IPhonePlayer, RuntimePlatform::WindowsPlayer, RuntimePlatform::Editor,
                            RuntimePlatform::Other}) {
    TraceCollector trace;
    World world;
    world.traceSink = &trace;
    world.app().platform = p;
    world.CreateObject("Share").AddComponent<Share>().share_game();
    // No sheet is installed in this test, so the cast relies on a world's default sheet being a
    // HeadlessShareSheet.
    EXPECT_TRUE(static_cast<HeadlessShareSheet&>(ShareSheetOf(world)).shown.empty());
    EXPECT_TRUE(trace.Named("share").empty());
  }
}

}  // namespace
}  // namespace ws::test
