// The menu and the level both carry the ads object with the purchase handler, and the links.
#include <gtest/gtest.h>

#include "ads/PurchaseHandler.h"
#include "menus/Share.h"
#include "platform/SettingsStore.h"
#include "platform/share/ShareSheet.h"
#include "promotion/links.h"
#include "scenes/Scenes.h"

namespace ws::test {
namespace {

TEST(AdsObjectFlow, MenuAndLevelAnswerPurchasesAndShareWithTheRateLink) {
  for (const char* scene : {"main_menu", "1"}) {
    SCOPED_TRACE(scene);
    // Each scene gets a fresh World, so the coins credited in the first pass don't carry into the
    // second, where the balance must again be exactly 2500.
    World world;
    RegisterScenes(world);
    world.LoadSceneNow(scene);
    world.Step();
    GameObject* ads = world.FindWithTag("ads_obj");
    ASSERT_NE(ads, nullptr);
    EXPECT_NE(ads->GetComponent<PurchaseHandler>(), nullptr);
    // The purchase is delivered by method name, so renaming the handler's method would still
    // compile and only show up here as missing coins.
    world.SendMessage(*ads, "buy_cash_pack_2");
    world.Step();
    EXPECT_EQ(world.prefs().GetInt("total_coins"), 2500);

    EXPECT_EQ(links::rate_us_link, BuildSettings::Shipped().android_app_link);
    Share* share = world.FindObjectOfType<Share>();
    ASSERT_NE(share, nullptr);
    share->share_game();
    // The cast is unchecked and relies on this World supplying the headless sheet, which records
    // what was shared.
    auto& sheet = static_cast<HeadlessShareSheet&>(ShareSheetOf(world));
    ASSERT_EQ(sheet.shown.size(), 1u);
    EXPECT_EQ(sheet.shown[0].text, "Try this game as a challenge " + links::rate_us_link);
  }
}

}  // namespace
}  // namespace ws::test
