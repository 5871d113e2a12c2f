/*
 * Runs the catalogue component against a fake server and checks which addresses it asks for, which
 * lists it ends up with, and what it logs and traces. A test builds a PromotionRig, takes the
 * component from Catalogue, puts answers on rig.http, then steps frames so that the text, the icon
 * atlas and a house picture can arrive one after another. Answers and random draws have to be set
 * before the first step. The picture counter inst_counter is static and outlives a rig, so tests
 * that depend on its value queue the draw or assign it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Random.h"
#include "platform/Log.h"
#include "platform/device/Application.h"
#include "promotion/BuildSettings.h"
#include "promotion/Custom_Interstitial.h"
#include "promotion/PromotionRig.h"
#include "startup/LogController.h"

namespace ws::test {
namespace {

TEST(Get_Data_From_Server, ChoosesTheAccountsSiteAndThePictureFolder) {
  const auto& sites = BuildSettings::Shipped().promotion_sites;
  // An ASSERT, because the lines below index the list. With 51 sites the valid accounts are 0 to
  // 50, and the next test uses 51 as the first account past the end.
  ASSERT_EQ(sites.size(), 51u);
  EXPECT_EQ(sites[39], sites[40]) << "the two accounts share the fallback site";
  // Compares each other site with the fallback only; two other accounts with equal sites would
  // pass here.
  for (size_t i = 0; i < sites.size(); ++i)
    if (i != 39 && i != 40) { EXPECT_NE(sites[i], sites[39]) << i; }

  struct Case {
    const char* name;
    int account;
    bool debug, server_down;
    screen_type screen;
    game_age_rating age;
    std::string web, folder;
  };
  // A landscape screen gives inst/ or kids/, a portrait one the same name with a 1, as in kids1/.
  // The debug row is portrait and kids yet expects debugTest/, so the debug build wins over both.
  // With the server down the address loses its last character before kids/ is joined to it. The
  // age value 3 matches no named rating and adds no folder at all.
  const Case cases[] = {
      {"release, landscape mature", 3, false, false, screen_type::landscape, game_age_rating::mature, sites[3], "inst/"},
      {"release, portrait mature", 7, false, false, screen_type::potrait, game_age_rating::mature, sites[7], "inst1/"},
      {"release, portrait kids", 40, false, false, screen_type::potrait, game_age_rating::kids, sites[39], "kids1/"},
      {"debug build", 7, true, false, screen_type::potrait, game_age_rating::kids, sites[7], "debugTest/"},
      {"server down", 0, false, true, screen_type::landscape, game_age_rating::kids,
       sites[0].substr(0, sites[0].size() - 1), "kids/"},
      {"unknown audience", 5, false, false, screen_type::landscape, static_cast<game_age_rating>(3), sites[5], ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PromotionRig rig(c.debug, "");
    // A static flag, so it is written in each row and not only where it is true. The last row
    // writes false, which leaves it off for the tests that follow.
    LogController::server_down = c.server_down;
    auto& s = rig.Catalogue(c.account);
    s.screen_type_is = c.screen;
    s.age_rating = c.age;
    // Called directly with no frame stepped, so the addresses come from the fields set above and
    // not from a download.
    s.get_website_links();
    EXPECT_EQ(s.MyWebLink, c.web);
    EXPECT_EQ(s.inst_download_image_link, c.web + c.folder);
  }
}

TEST(Get_Data_From_Server, AnUnknownAccountKeepsTheScenesAddressWithAWarning) {
  PromotionRig rig(false, "");
  auto& s = rig.Catalogue(51);
  // Set before the first frame, since the account lookup leaves this field alone when it finds no
  // site and the download then uses it.
  s.MyWebLink = "http://scene.test/";
  rig.ServeCatalogue();
  rig.world.StepFrames(4);
  EXPECT_EQ(s.MyWebLink, "http://scene.test/");
  const auto& log = rig.world.log().entries();
  // Four frames have run, so a count of one also shows that the warning is not repeated on each
  // frame.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const auto& e) { return e.text == "Unknown account type. No website assigned."; }), 1);
  EXPECT_EQ(log.at(0).level, LogLevel::Warning);
  EXPECT_EQ(s.native_names[1], "bname1") << "the built-in catalogue stays";
  EXPECT_EQ(rig.http->requested.at(0), "http://scene.test/com.wavestrike.game/compaign.html");
}

TEST(Get_Data_From_Server, TheBuiltInCatalogueIsInPlaceFromTheFirstFrame) {
  PromotionRig rig;
  auto& s = rig.Catalogue();
  // Offline before the first step, so that whatever the lists hold afterwards can only be the
  // built-in catalogue.
  rig.http->offline = true;
  rig.world.Step();
  // The component's object is found by the tag ads_obj, the same tag the house banner tests give
  // to a plain object of their own.
  EXPECT_EQ(rig.world.FindWithTag("ads_obj"), &s.gameObject());
  // Slots 1 to 16 hold the entries, and index 0 makes it 17. Slot 0 repeats the link of slot 1 but
  // has no picture, as the checks below show.
  ASSERT_EQ(s.native_links.size(), 17u);
  EXPECT_EQ(s.native_links[1], "market://details?id=bpkg1");
  EXPECT_EQ(s.native_names[16], "bname16");
  EXPECT_EQ(s.native_links[0], s.native_links[1]);
  EXPECT_EQ(s.inst_links[5], "market://details?id=binst5");
  EXPECT_EQ(s.Selected_inst_links, s.inst_links);
  EXPECT_EQ(IconShade(s.native_images[7]), 1);
  EXPECT_FALSE(s.native_images[0]);
  // No draw is queued in this test, so only the range of the counter can be checked.
  EXPECT_GE(Get_Data_From_Server::inst_counter, 1);
  EXPECT_LE(Get_Data_From_Server::inst_counter, 5);
  auto first = rig.trace.Named("catalogue").at(0);
  EXPECT_EQ(first["source"], "builtin");
  EXPECT_EQ(first["entries"], 37);
}

// What each failure of the downloads leaves in place.
TEST(Get_Data_From_Server, EachDownloadFailureFallsBackAsItShould) {
  struct Case {
    const char* name;
    std::function<void(PromotionRig&)> site;
    std::string name1;   // native_names[1] after the downloads
    int icon_shade;      // the icons' atlas: 1 built-in, 2 downloaded
    bool error;
    int pictures_asked;  // house interstitial pictures requested
    int counter_after;   // inst_counter, drawn as 3 at start
  };
  // Three fields are too few to replace the names, but the atlas served with them is good. That
  // row therefore expects built-in names with downloaded icons, and no error.
  const std::string short_text = "a,b,c";
  const std::string not_a_picture = "<html>busy</html>";
  // The counter column tells how far a download got. Starting from 3, it stays 3 when the text
  // itself fails, and becomes 4 when the text arrives but the atlas is absent or unreadable. In
  // the last two rows it stays 3 because picture 3 is the one being requested; no picture is
  // served there, and the failed request does not move the counter.
  const Case cases[] = {
      {"no network", [](PromotionRig& r) { r.http->offline = true; }, "bname1", 1, true, 0, 3},
      {"no files on the server", [](PromotionRig&) {}, "bname1", 1, true, 0, 3},
      {"error status on the text",
       [](PromotionRig& r) { r.http->Serve(std::string(kSite) + kApp + "/compaign.html", "oops", 500); }, "bname1", 1,
       true, 0, 3},
      {"text without atlas",
       [](PromotionRig& r) { r.http->Serve(std::string(kSite) + kApp + "/compaign.html", CatalogueText("d")); },
       "bname1", 1, true, 0, 4},
      {"atlas that is not a picture", [&](PromotionRig& r) { r.ServeCatalogue(CatalogueText("d"), &not_a_picture); },
       "bname1", 1, true, 0, 4},
      {"short text", [&](PromotionRig& r) { r.ServeCatalogue(short_text); }, "bname1", 2, false, 1, 3},
      {"everything", [](PromotionRig& r) { r.ServeCatalogue(); }, "dname1", 2, false, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PromotionRig rig;
    // Queued before the component exists, so that its first draw takes this value.
    rig.world.random().QueueInts({3});  // inst_counter = 3
    auto& s = rig.Catalogue();
    c.site(rig);
    rig.world.StepFrames(6);
    EXPECT_EQ(Get_Data_From_Server::inst_counter, c.counter_after);
    EXPECT_EQ(s.native_names[1], c.name1);
    EXPECT_EQ(IconShade(s.native_images[1]), c.icon_shade);
    EXPECT_EQ(s.error, c.error);
    // Count matches by ending, so ".jpg" also counts the atlas. With everything served the
    // requests are ads.jpg and inst/3.jpg: 2 less 1 leaves 1 house picture. The difference cannot
    // go below zero, as each atlas request is in both counts.
    EXPECT_EQ(rig.http->Count(".jpg") - (rig.http->Count("/ads.jpg")), static_cast<size_t>(c.pictures_asked));
    if (c.pictures_asked) { EXPECT_EQ(rig.http->requested.back(), std::string(kSite) + "inst/3.jpg"); }
    const auto catalogues = rig.trace.Named("catalogue");
    // The source is "downloaded" as soon as either part was taken. The short text row keeps bname1
    // but has icons of shade 2, so it counts as downloaded.
    EXPECT_EQ(catalogues.back()["source"], c.name1 == "dname1" || c.icon_shade == 2 ? "downloaded" : "builtin");
  }
}

// Every input the catalogue cannot use is told once, naming where it came from and what was
// wrong with it, and the `catalogue` event that follows carries the same words.
TEST(Get_Data_From_Server, EachRefusedInputIsToldOnceWithItsSourceAndTheTraceCarriesIt) {
  const std::string text_url = std::string(kSite) + kApp + "/compaign.html";
  const std::string atlas_url = std::string(kSite) + kApp + "/ads.jpg";
  const std::string builtin = "content/promotion/catalogue.txt";
  std::string bad_utf8 = CatalogueText("d");
  // 0xC3 opens a two-byte UTF-8 sequence and 0x28 cannot continue one, so the text is invalid from
  // the 0xC3 on. Only the first letter of dname3 is replaced, and the rest of the catalogue stays
  // well formed.
  bad_utf8.replace(bad_utf8.find("dname3"), 1, "\xC3\x28");
  std::string with_nul = CatalogueText("b");
  // Overwrites a byte in place, so the offset the message must name is this same 40.
  with_nul[40] = '\0';
  // Adds 5 x 1,048,576 = 5,242,880 characters without a line break, far over the 65536 named in
  // the expected message.
  const std::string long_line = CatalogueText("b") + std::string(size_t{5} << 20, 'x');
  const std::string not_a_picture = "<html>busy</html>";
  struct Case {
    const char* name;
    std::function<void(PromotionRig&, Get_Data_From_Server&)> setup;  // the site is offline unless it serves
    LogLevel level;
    std::vector<std::string> says;
  };
  // The two kinds of refusal differ in level: content that arrived but cannot be read as text is
  // an Error, while an answer not taken is a Warning. The 70000 spaces put the body past the
  // request's limit, so FakeHttp turns it into a network error and no text reaches the component.
  const Case cases[] = {
      {"empty built-in text", [](PromotionRig&, Get_Data_From_Server& s) { s.MyTextFile.clear(); }, LogLevel::Error,
       {"Catalogue " + builtin + ": Input data is null or empty."}},
      {"built-in text with a NUL byte", [&](PromotionRig&, Get_Data_From_Server& s) { s.MyTextFile = with_nul; },
       LogLevel::Error, {builtin, "NUL byte at offset 40"}},
      {"built-in text with a 5 MB line", [&](PromotionRig&, Get_Data_From_Server& s) { s.MyTextFile = long_line; },
       LogLevel::Error, {builtin, "over the limit of 65536"}},
      {"downloaded text that is not UTF-8",
       [&](PromotionRig& r, Get_Data_From_Server&) {
         r.ServeCatalogue(bad_utf8);
         for (int k = 1; k <= 5; ++k) r.ServePicture("inst/", k);
       },
       LogLevel::Error, {text_url, "not UTF-8 text (byte 0xC3 at offset"}},
      {"downloaded text over 64 KB",
       [](PromotionRig& r, Get_Data_From_Server&) { r.ServeCatalogue(CatalogueText("d") + std::string(70000, ' ')); },
       LogLevel::Warning, {"The catalogue " + text_url + " was not taken: the answer is over the size limit"}},
      {"atlas refused", [&](PromotionRig& r, Get_Data_From_Server&) { r.ServeCatalogue(CatalogueText("d"), &not_a_picture); },
       LogLevel::Warning, {"The icon atlas " + atlas_url + " was not taken: not a picture"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PromotionRig rig;
    rig.world.random().QueueInts({3});
    auto& s = rig.Catalogue();
    rig.http->offline = true;
    rig.world.app().internetReachability = NetworkReachability::NotReachable;
    // Decides from the row itself whether it needs a network. Rows with a Warning do, and so does
    // the invalid UTF-8 row, which is an Error and is recognised by its name starting with
    // "downloaded". Renaming that row would leave it offline and its download would never happen.
    if (c.level == LogLevel::Warning || std::string(c.name).starts_with("downloaded")) {
      rig.http->offline = false;
      rig.world.app().internetReachability = NetworkReachability::ViaLocalArea;
    }
    // Runs before the first frame, because that is when the built-in text is read; a MyTextFile
    // changed later would not be seen.
    c.setup(rig, s);
    rig.world.StepFrames(8);
    std::vector<std::string> told;
    for (const auto& e : rig.world.log().entries())
      if (e.level >= LogLevel::Warning) told.push_back(e.text);
    // Must stop the test on failure, since told[0] is read below. Entries under Warning are
    // ignored.
    ASSERT_EQ(told.size(), 1u) << testing::PrintToString(told);
    EXPECT_EQ(std::count_if(rig.world.log().entries().begin(), rig.world.log().entries().end(),
                            [&](const auto& e) { return e.level == c.level; }), 1);
    for (const std::string& part : c.says) EXPECT_NE(told[0].find(part), std::string::npos) << told[0];
    EXPECT_EQ(rig.trace.Named("catalogue").back()["error"], told[0]);
  }
}

TEST(Get_Data_From_Server, APictureIsKeptInItsSlotAndAFailedOneLeavesTheSlotAsItWas) {
  PromotionRig rig;
  rig.world.random().QueueInts({5});  // inst_counter = 5
  auto& s = rig.Catalogue();
  rig.ServeCatalogue();
  rig.ServePicture("inst/", 5);
  rig.world.StepFrames(6);
  EXPECT_EQ(rig.http->requested.back(), std::string(kSite) + "inst/5.jpg") << "the first picture is the drawn slot";
  // The expected value is the number given to ServePicture, so a picture stored in the wrong slot
  // would show up here.
  EXPECT_EQ(Red((*s.Selected_Inst_images)[5]), 5);

  // Closing moves on: 5 is followed by 1 (which fails), then 2.
  for (int expect : {1, 2, 3}) {
    // The routine advances the counter first and then asks for that slot's picture. Only picture 5
    // is served, so 1, 2 and 3 all fail with a 404, and the counter still moves on each time.
    rig.world.StartRoutine(s, s.set_the_next_server_inst_ad());
    rig.world.StepFrames(2);
    EXPECT_EQ(rig.http->requested.back(), std::string(kSite) + "inst/" + std::to_string(expect) + ".jpg");
    EXPECT_EQ(Get_Data_From_Server::inst_counter, expect);
  }
  EXPECT_FALSE((*s.Selected_Inst_images)[1]);
  EXPECT_EQ(Red((*s.Selected_Inst_images)[5]), 5) << "a filled slot keeps its picture";
  const auto pictures = rig.trace.Named("house_picture");
  // One picture from the start and one for each of the three closings.
  ASSERT_EQ(pictures.size(), 4u);
  EXPECT_EQ(pictures[0]["slot"], 5);
  EXPECT_EQ(pictures[0]["ok"], true);
  EXPECT_EQ(pictures[1]["slot"], 1);
  EXPECT_EQ(pictures[1]["ok"], false);
}

TEST(Get_Data_From_Server, TheCounterRunsOneToFiveAndRoundAgain) {
  // Indexed by the counter before the call, so entry 0 is only a filler. After 5 comes 1, never 0.
  const int after[] = {0, 2, 3, 4, 5, 1};
  for (int c = 1; c <= 5; ++c) {
    Get_Data_From_Server::inst_counter = c;
    Get_Data_From_Server::advance_inst_counter();
    EXPECT_EQ(Get_Data_From_Server::inst_counter, after[c]) << c;
  }
}

TEST(Get_Data_From_Server, TheHouseInterstitialSeesTheCatalogueListItself) {
  PromotionRig rig;
  rig.world.random().QueueInts({1});  // inst_counter = 1
  auto& s = rig.Catalogue();
  auto& inst = rig.world.CreateObject("HouseAd").AddComponent<Custom_Interstitial>();
  rig.ServeCatalogue();
  rig.ServePicture("inst/", 1);
  rig.ServePicture("inst/", 2);
  rig.world.StepFrames(6);
  // Both sides are pointers, so this compares identity and not contents.
  EXPECT_EQ(inst.inst_images, s.Selected_Inst_images) << "the same list, not a copy";
  EXPECT_EQ(inst.links[1], "market://details?id=dinst1") << "a downloaded picture comes with its own link";
  EXPECT_EQ(inst.links[2], "") << "slots without a downloaded picture keep the panel's";
  // Moves the counter from 1 to 2 and downloads that picture. Nothing is assigned to inst
  // afterwards, so it can only see the picture through the shared list.
  rig.world.StartRoutine(s, s.set_the_next_server_inst_ad());
  rig.world.StepFrames(2);
  EXPECT_EQ(Red((*inst.inst_images)[2]), 2) << "later downloads are seen at once";
}

}  // namespace
}  // namespace ws::test
