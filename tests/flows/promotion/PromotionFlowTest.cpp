// The house ads of the menu and level scenes against the sample promotion site of content/site
// (the files `wavestrike serve content/site` serves), answered by the stand-in client.
#include <gtest/gtest.h>

#include <filesystem>

#include "level/GameManager.h"
#include "platform/SettingsStore.h"
#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/device/Application.h"
#include "promotion/BuildSettings.h"
#include "promotion/Custom_Interstitial.h"
#include "promotion/FakeHttp.h"
#include "promotion/Get_Data_From_Server.h"
#include "promotion/links.h"
#include "promotion/rate_us_check.h"
#include "scenes/Promotion.h"
#include "scenes/Scenes.h"
#include "startup/SavedKeys.h"

#ifndef WAVESTRIKE_CONTENT_DIR
// Fallback for builds that do not define the folder. It is relative, so the tests then depend on
// the directory they are started from.
#define WAVESTRIKE_CONTENT_DIR "content"
#endif

namespace ws::test {
namespace {

namespace fs = std::filesystem;

// Every file of the sample site at its address on the local server of the build settings.
void ServeSampleSite(FakeHttp& http) {
  const fs::path root = fs::path(WAVESTRIKE_CONTENT_DIR) / "site";
  const std::string host = "http://127.0.0.1:8080/";
  for (const auto& f : fs::recursive_directory_iterator(root))
    if (f.is_regular_file()) http.ServeFile(host + fs::relative(f.path(), root).generic_string(), f.path().string());
}

// Services, trace and scenes are set up here, but no scene is loaded, so a test can still change
// the client or the saved settings before anything is requested.
struct Flow {
  World world;
  std::shared_ptr<FakeHttp> http = std::make_shared<FakeHttp>();
  TraceCollector trace;
  Flow() {
    world.set_service<Http>(http);
    world.traceSink = &trace;
    ServeSampleSite(*http);
    RegisterScenes(world);
  }
  // Both accessors dereference their lookups unchecked, so a scene holding the tagged objects must
  // be loaded first.
  Get_Data_From_Server& Catalogue() { return *world.FindWithTag("ads_obj")->GetComponent<Get_Data_From_Server>(); }
  Custom_Interstitial& House() { return *world.FindWithTag("inst_ads_object")->GetComponent<Custom_Interstitial>(); }
};

TEST(PromotionFlow, TheMenuTakesTheSitesCatalogueAndShowsItsHouseInterstitial) {
  // The names, links and counts expected below belong to this account's files; another shipped
  // account stops the test here.
  ASSERT_EQ(BuildSettings::Shipped().promotion_account, 7);
  Flow f;
  f.world.LoadSceneNow("main_menu");
  f.world.StepFrames(8);
  auto catalogues = f.trace.Named("catalogue");
  // The built-in catalogue is reported first and the downloaded one replaces it, so the order of
  // the two events matters as well as their number.
  ASSERT_EQ(catalogues.size(), 2u);
  EXPECT_EQ(catalogues[0]["source"], "builtin");
  EXPECT_EQ(catalogues[1]["source"], "downloaded");
  EXPECT_EQ(catalogues[1]["entries"], 40);
  Get_Data_From_Server& server = f.Catalogue();
  EXPECT_EQ(server.native_names[1], "Rivermouth Siege");
  EXPECT_EQ(server.native_links[1], "market://details?id=com.wavestrike.rivermouthsiege");
  ASSERT_TRUE(server.native_images[16]);
  EXPECT_EQ(server.native_images[16]->texture->width, 512);
  EXPECT_EQ(f.trace.Named("house_picture").at(0)["ok"], true);
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  EXPECT_EQ(links::more_games_link1.rfind("https://wavestrike.example/more-games/page", 0), 0u) << links::more_games_link1;

  // The ad manager's "Server" entry opens the house interstitial on the downloaded picture.
  const int slot = Get_Data_From_Server::inst_counter;
  ASSERT_TRUE(f.world.FindWithTag("inst_ads_object"));
  // The slot was copied before this call because closing the ad moves on to the next one; the link
  // checks must use the slot that was shown.
  f.House().Show_Custom_Interstitial();
  GameObject* picture = f.world.Find(promotion_scene::kHouseAdPicture);
  ASSERT_TRUE(picture && picture->activeInHierarchy());
  auto* bg = picture->GetComponent<RawImage>();
  ASSERT_TRUE(bg->texture);
  EXPECT_EQ(bg->texture->width, 480);  // a landscape picture of the site, not the built-in one
  EXPECT_NE(bg->texture->name.find(".jpg"), std::string::npos);
  EXPECT_EQ(f.House().SelectedLink, server.Selected_inst_links[slot]);
  ASSERT_TRUE(picture->GetComponent<Button>()->Press());
  EXPECT_EQ(f.world.app().recordedLinks().back(), server.Selected_inst_links[slot]);
  EXPECT_FALSE(picture->activeInHierarchy());
  f.world.StepFrames(2);
  // One picture came with the menu and one follows the close, which makes two.
  EXPECT_EQ(f.trace.Named("house_picture").size(), 2u) << "the close downloads the next slot's picture";
  EXPECT_EQ(f.world.log().Count(LogLevel::Error), 0u);
}

TEST(PromotionFlow, OfflineTheMenusHouseAdsRunOnTheBuiltInCatalogue) {
  Flow f;
  // Must come before the scene is loaded, or the first requests would still be answered.
  f.http->offline = true;
  f.world.LoadSceneNow("main_menu");
  f.world.StepFrames(4);
  // Entry 1 tells the catalogues apart: Ashfield Convoy is built in, Rivermouth Siege comes from
  // the site.
  EXPECT_EQ(f.Catalogue().native_names[1], "Ashfield Convoy");
  const auto slots = f.trace.Named("banner_slot");
  ASSERT_FALSE(slots.empty());
  EXPECT_NE(slots[0]["name"], "");
  f.House().Show_Custom_Interstitial();
  EXPECT_TRUE(f.world.Find(promotion_scene::kHouseAdPicture)->GetComponent<RawImage>()->texture)
      << "the panel's own picture";
  EXPECT_EQ(f.world.log().Count(LogLevel::Error), 0u);
}

TEST(PromotionFlow, TheLevelsRateButtonTurnsIntoMoreGamesWhenThePlayerDeclines) {
  Flow f;
  f.http->offline = true;
  f.world.prefs().SetInt(keys::kYesNoRateUs, -1);
  // A static that outlives each test's world, so it is set explicitly before the level loads.
  GameManager::level_no = 4;
  f.world.LoadSceneNow("1");
  f.world.StepFrames(2);
  EXPECT_TRUE(f.House().RateUsPanel);
  GameObject* button = f.world.Find(promotion_scene::kLevelRateOrMore);
  ASSERT_TRUE(button);
  GameObject* success = button->parent();
  // The button counts as active in the hierarchy only while its parent is on.
  success->SetActive(true);
  auto* check = button->GetComponent<rate_us_check>();
  EXPECT_EQ(check->icon->sprite->name, "rate_us");
  // The level end's question, answered no.
  GameObject* gui = f.world.FindWithTag("ingamegui");
  // The answer is delivered by method name and takes effect within the call: the icon is compared
  // next without stepping a frame.
  gui->SendMessage("yes_or_no", 0);
  EXPECT_EQ(check->icon->sprite->name, "more_games");
  button->GetComponent<Button>()->Press();
  EXPECT_EQ(f.world.app().recordedLinks().back(), links::more_games_link);
}

}  // namespace
}  // namespace ws::test
