// The catalogue's downloads and the more-games fetch through the real HTTP client against a
// loopback server started by each test: the failures of the field (no server, missing
// files, error statuses, a stalled or truncated answer, hostile and huge bodies).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "LoopbackServer.h"
#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/net/CurlHttp.h"
#include "promotion/BuildSettings.h"
#include "promotion/Get_Data_From_Server.h"
#include "promotion/PromotionSite.h"
#include "promotion/links.h"
#include "promotion/remote_more_games_global.h"
#include "scenes/Promotion.h"

#ifndef WAVESTRIKE_CONTENT_DIR
#define WAVESTRIKE_CONTENT_DIR "content"
#endif

namespace ws::test {
namespace {

namespace fs = std::filesystem;
// The folder mirrors the server's paths, so one string such as /p07/com.wavestrike.game/ serves
// both as address and as the file's place below this folder.
const std::string kSiteDir = std::string(WAVESTRIKE_CONTENT_DIR) + "/site";

// Reads in binary so that picture bytes arrive unchanged. A file that cannot be opened gives an
// empty string, not an error, so a missing sample shows up only as a failed case.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A world on the real client; the server is declared first so that it outlives the client.
struct Live {
  LoopbackServer& server;
  World world;
  TraceCollector trace;
  explicit Live(LoopbackServer& s, const std::string& site_path = "/p07/") : server(s) {
    world.set_service<Http>(std::make_shared<CurlHttp>());
    world.traceSink = &trace;
    world.app().isDebugBuild = false;
    // Points the catalogue at the loopback server; the default path is the folder the sample site
    // keeps for account 7, the default account of Catalogue below.
    world.set_service(std::make_shared<PromotionSite>(PromotionSite{server.Url(site_path)}));
  }
  // Steps frames (in real time too, for the worker) until `done` or five seconds.
  bool StepUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before the clock, so one that already holds returns true without
    // stepping a frame, and the last step before the deadline still counts.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  size_t Events(const char* name) const { return trace.Named(name).size(); }
};

// Builds the catalogue on a bare tagged object, with no scene. The account is set before the
// caller steps the world, and the world owns the returned component, so the reference must not
// outlive it.
Get_Data_From_Server& Catalogue(World& world, int account = 7) {
  GameObject& ads = world.CreateObject("Ads");
  ads.set_tag("ads_obj");
  auto& s = AddCatalogue(world, ads);
  s.account_is = Account{account};
  return s;
}

// Each case gets its own server and world, so nothing downloaded carries over. The names change
// only when both the text and the atlas arrive whole; a picture is asked for only after that, and
// its failure leaves the names alone.
TEST(PromotionLoopback, TheSampleSiteGivesTheCatalogueAndPicturesAndEachFaultFallsBack) {
  const std::string app = "/p07/com.wavestrike.game/";
  struct Case {
    const char* name;
    std::function<void(LoopbackServer&)> serve;
    std::string name1;  // native_names[1] in the end
    int pictures_asked;
    // Compared only when a picture is expected to be asked for.
    bool picture_ok;
  };
  const Case cases[] = {
      {"the sample site", [](LoopbackServer& s) { s.Mount("/p07", kSiteDir + "/p07"); }, "Rivermouth Siege", 1, true},
      {"missing files", [](LoopbackServer&) {}, "Ashfield Convoy", 0, false},
      {"server error on the text", [&](LoopbackServer& s) { s.Status(app + "compaign.html", 500); }, "Ashfield Convoy", 0,
       false},
      {"text without atlas",
       [&](LoopbackServer& s) { s.Body(app + "compaign.html", FileBytes(kSiteDir + app + "compaign.html")); },
       "Ashfield Convoy", 0, false},
      {"short text",
       [&](LoopbackServer& s) {
         // Four fields are far fewer than the site's 40 entries need, so the built-in names stay.
         // With the atlas served a picture is still asked for, and it fails because this case
         // serves none.
         s.Body(app + "compaign.html", "com.a, A, com.b, B");
         s.Body(app + "ads.jpg", FileBytes(kSiteDir + app + "ads.jpg"), 200, "image/jpeg");
       },
       "Ashfield Convoy", 1, false},
      {"truncated atlas",
       [&](LoopbackServer& s) {
         s.Body(app + "compaign.html", FileBytes(kSiteDir + app + "compaign.html"));
         // An atlas cut short counts like a missing one: the names stay built in and no picture is
         // requested.
         s.Truncated(app + "ads.jpg", 40000, 4000);
       },
       "Ashfield Convoy", 0, false},
      {"a picture that fails",
       [&](LoopbackServer& s) {
         s.Body(app + "compaign.html", FileBytes(kSiteDir + app + "compaign.html"));
         s.Body(app + "ads.jpg", FileBytes(kSiteDir + app + "ads.jpg"), 200, "image/jpeg");
         // All five pictures fail, so the result does not depend on which slot is asked for first.
         for (int k = 1; k <= 5; ++k) s.Status("/p07/inst/" + std::to_string(k) + ".jpg", 500);
       },
       "Rivermouth Siege", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server;
    // The answers are in place before the client makes its first request.
    c.serve(server);
    Live live(server);
    auto& s = Catalogue(live.world);
    // The catalogue is settled once the second "catalogue" event (or the picture) is in.
    ASSERT_TRUE(live.StepUntil([&] { return live.Events("catalogue") >= 2; }));
    if (c.pictures_asked) { ASSERT_TRUE(live.StepUntil([&] { return live.Events("house_picture") >= 1; })); }
    // A few more frames let an unexpected extra picture event turn up before the exact count is
    // checked.
    live.world.StepFrames(3);
    EXPECT_EQ(s.native_names[1], c.name1);
    EXPECT_EQ(live.Events("house_picture"), static_cast<size_t>(c.pictures_asked));
    if (c.pictures_asked) {
      EXPECT_EQ(live.trace.Named("house_picture")[0]["ok"], c.picture_ok);
      // The slot comes from the event itself; a picture that failed must leave that slot empty.
      const int slot = live.trace.Named("house_picture")[0]["slot"];
      EXPECT_EQ((*s.Selected_Inst_images)[slot] != nullptr, c.picture_ok);
    }
  }
}

TEST(PromotionLoopback, NoServerAtAllLeavesTheBuiltInCatalogue) {
  World world;
  world.set_service<Http>(std::make_shared<CurlHttp>());
  world.set_service(std::make_shared<PromotionSite>(
      PromotionSite{"http://127.0.0.1:" + std::to_string(LoopbackServer::RefusedPort()) + "/p07/"}));
  TraceCollector trace;
  world.traceSink = &trace;
  auto& s = Catalogue(world);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The same wait as StepUntil, written out because Live needs a running server. Running out of
  // time does not fail by itself; the checks after the loop judge the state.
  while (trace.Named("catalogue").size() < 2 && std::chrono::steady_clock::now() < end) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(s.error);
  EXPECT_EQ(s.native_names[1], "Ashfield Convoy");
  EXPECT_EQ(trace.Named("house_picture").size(), 0u);
}

// The fetch stores any short text it receives, even a javascript or file address, without a
// warning. The refusal happens later, in OpenURL, so both halves are checked: what is stored and
// what is opened.
TEST(PromotionLoopback, HostileOrHugeMoreGamesPagesNeverLeaveThroughTheLinkOpener) {
  struct Case {
    const char* name;
    std::function<void(LoopbackServer&, const std::string& page)> serve;
    std::string link;  // more_games_link1 afterwards
    int warnings;
  };
  const std::string before = "https://before.example/more";
  // The "over 2 KB" body is 18 + 3000 = 3018 characters, past 2048, and the "50 MB" one is 50 *
  // 1048576 = 52428800 bytes. Oversized and truncated bodies keep the old link and warn once; a
  // 404 keeps it silently.
  const Case cases[] = {
      {"a link", [](LoopbackServer& s, const std::string& p) { s.Body(p, "https://games.example/all"); },
       "https://games.example/all", 0},
      {"javascript", [](LoopbackServer& s, const std::string& p) { s.Body(p, "javascript:alert(1)"); },
       "javascript:alert(1)", 0},
      {"file", [](LoopbackServer& s, const std::string& p) { s.Body(p, "file:///etc/passwd"); }, "file:///etc/passwd", 0},
      {"over 2 KB", [](LoopbackServer& s, const std::string& p) { s.Body(p, "https://x.example/" + std::string(3000, 'a')); },
       before, 1},
      {"50 MB", [](LoopbackServer& s, const std::string& p) { s.Huge(p, size_t{50} << 20); }, before, 1},
      {"truncated", [](LoopbackServer& s, const std::string& p) { s.Truncated(p, 500, 20); }, before, 1},
      {"not found", [](LoopbackServer& s, const std::string& p) { s.Status(p, 404); }, before, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server;
    // The same answer is served under all three page numbers, so the case holds whichever one the
    // fetch picks.
    for (int n = 1; n <= 3; ++n) c.serve(server, "/more/m00/m00_" + std::to_string(n) + ".html");
    Live live(server);
    // The link is global and still holds the previous case's result, so it is reset for the cases
    // that expect it unchanged.
    links::more_games_link1 = before;
    // Started off Android, so that it fetches nothing from the account's own address; then
    // pointed at the local server.
    live.world.app().platform = RuntimePlatform::Editor;
    auto& fetch = live.world.CreateObject("Links").AddComponent<remote_more_games_global>();
    live.world.Step();
    live.world.app().platform = RuntimePlatform::Android;
    // The address stops at the underscore because the fetch adds the page number and ending, as in
    // /more/m00/m00_2.html.
    fetch.account_string = server.Url("/more/m00/m00_");
    fetch.fetch_new_url();
    ASSERT_TRUE(live.StepUntil([&] { return live.Events("more_games_page") >= 1; }));
    EXPECT_EQ(links::more_games_link1, c.link);
    // Counted before OpenURL, so that anything the opener logs stays out of the number.
    EXPECT_EQ(live.world.log().Count(LogLevel::Warning), static_cast<size_t>(c.warnings));
    live.world.app().OpenURL(links::more_games_link1, live.world.log());
    const auto opened = live.world.app().recordedLinks();
    // Cases whose download failed also open a link here, since the one they kept is an https
    // address.
    if (c.link.rfind("https://", 0) == 0)
      EXPECT_EQ(opened, std::vector<std::string>{c.link});
    else
      EXPECT_TRUE(opened.empty()) << "refused by the link opener";
  }
}

}  // namespace
}  // namespace ws::test
