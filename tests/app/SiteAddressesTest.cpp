// Where a run downloads from: a default run serves the game's site itself and downloads all
// of it without a failed connection; each address flag takes its own address away from it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"

#include "promotion/BuildSettings.h"

namespace fs = std::filesystem;

namespace {

// What one run left behind: its exit code, its error stream and its trace, one JSON value per line
// in the order written.
struct Played {
  int code = -1;
  std::string err;
  std::vector<nlohmann::json> events;

  std::vector<nlohmann::json> Named(const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
      if (e.value("event", "") == name) out.push_back(e);
    return out;
  }
  std::vector<std::string> Requested() const {
    std::vector<std::string> urls;
    for (const auto& e : Named("http_request")) urls.push_back(e.value("url", ""));
    return urls;
  }
};

// Runs the real program through the shell. The scratch folder holds the saves, the trace and the
// error text, and goes away with the test.
struct SiteAddressesTest : ::testing::Test {
  fs::path dir;
  void SetUp() override { dir = ws::test::ScratchDir("sites"); }
  void TearDown() override { fs::remove_all(dir); }

  // `timeout` bounds the run: a run that hangs fails instead of holding the suite.
  Played Play(const std::string& args) {
    const fs::path events = dir / "events.jsonl", err = dir / "err.txt";
    // Removing the saves makes each run a first run, even when one test plays several.
    fs::remove_all(dir / "data");
    // When the time is up, `timeout` ends the program and itself exits with 124, so a hang shows
    // as that code.
    const std::string cmd = "timeout 120 " + std::string(WAVESTRIKE_BINARY) + " play --headless --data-dir " +
                            (dir / "data").string() + " --events " + events.string() + " " + args + " >/dev/null 2>" +
                            err.string();
    Played r;
    const int status = std::system(cmd.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(events), t(err);
    // Parsing without exceptions turns a broken line into a discarded value instead of ending the
    // test here.
    for (std::string line; std::getline(e, line);) r.events.push_back(nlohmann::json::parse(line, nullptr, false));
    r.err.assign(std::istreambuf_iterator<char>(t), {});
    return r;
  }
};

TEST_F(SiteAddressesTest, ADefaultRunServesTheSiteItselfAndNoConnectionFails) {
  const auto& build = ws::BuildSettings::Shipped();
  // The rest of the test means something only while the shipped address is this fixed local one:
  // the run must then replace it with the address it serves.
  ASSERT_EQ(build.remote_config_url.rfind("http://127.0.0.1:8080/", 0), 0u) << "the build no longer points at the local site";

  Played r = Play("--autoplay --level 3 --log-level info");
  ASSERT_EQ(r.code, 0) << r.err;
  auto local = r.Named("local_site");
  // ASSERT, because the next line reads the first element.
  ASSERT_EQ(local.size(), 1u) << r.err;
  const std::string url = local[0]["url"];
  ASSERT_TRUE(std::regex_match(url, std::regex(R"(http://127\.0\.0\.1:\d+/)"))) << url;
  EXPECT_NE(url, "http://127.0.0.1:8080/") << "a free port, not the one a `wavestrike serve` may hold";
  EXPECT_NE(r.err.find("info [PromotionSite]: serving the game's site"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(url), std::string::npos) << r.err;

  auto done = r.Named("http_done");
  ASSERT_FALSE(done.empty());
  for (const auto& d : done) {
    EXPECT_EQ(d["status"], 200) << d.dump();
    EXPECT_EQ(d["error"], "") << d.dump();
    // `url` ends in a slash after the port, so this prefix ties each download to the very server
    // this run started.
    EXPECT_EQ(d.value("url", "").rfind(url, 0), 0u) << d.dump();
  }
  // The catalogue, the remote "Priority" and a more-games page, each from the site.
  bool downloaded = false;
  // One downloaded catalogue is enough; others may come from another source.
  for (const auto& c : r.Named("catalogue")) downloaded |= c["source"] == "downloaded";
  EXPECT_TRUE(downloaded) << "no catalogue downloaded";
  auto config = r.Named("remote_config");
  ASSERT_FALSE(config.empty());
  EXPECT_EQ(config[0]["priority"], 0);
  bool page = false;
  for (const auto& m : r.Named("more_games_page")) page |= m["ok"] == true && m.value("url", "").rfind(url + "more/", 0) == 0;
  EXPECT_TRUE(page) << "no more-games page fetched from the site";
}

TEST_F(SiteAddressesTest, EachAddressFlagTakesItsOwnAddressAwayFromTheServedSite) {
  // "LOCAL" stands for the served site's address. Port 9 answers nothing: those downloads
  // fail, which is what these runs expect.
  struct Case {
    std::string args;
    bool served;
    std::string config, catalogue, more_games;  // a prefix every such request starts with
  };
  // Neighbouring literals join, so the first config is "LOCALconfig.json". The served address
  // already ends in a slash, hence none in between. The --site-url row gives its address without a
  // final slash and still expects one in the requests; the last row, which replaces all three
  // addresses, expects no local server at all.
  const Case cases[] = {
      {"", true, "LOCAL" "config.json", "LOCAL" "p07/", "LOCAL" "more/m00/m00_"},
      {"--config-url http://127.0.0.1:9/c.json", true, "http://127.0.0.1:9/c.json", "LOCAL" "p07/", "LOCAL" "more/m00/m00_"},
      {"--site-url http://127.0.0.1:9/s", true, "LOCAL" "config.json", "http://127.0.0.1:9/s/", "LOCAL" "more/m00/m00_"},
      {"--more-games-url http://127.0.0.1:9/m_", true, "LOCAL" "config.json", "LOCAL" "p07/", "http://127.0.0.1:9/m_"},
      {"--config-url http://127.0.0.1:9/c.json --site-url http://127.0.0.1:9/s/ --more-games-url http://127.0.0.1:9/m_",
       false, "http://127.0.0.1:9/c.json", "http://127.0.0.1:9/s/", "http://127.0.0.1:9/m_"},
  };
  for (const Case& c : cases) {
    // The exit code is not checked here; the traced requests and the error stream are what count.
    Played r = Play("--autoplay --frames 340 --log-level info " + c.args);
    auto local = r.Named("local_site");
    // Must stop the test on a mismatch, since local[0] is read just below when a served site is
    // expected.
    ASSERT_EQ(local.size(), c.served ? 1u : 0u) << c.args << "\n" << r.err;
    EXPECT_EQ(r.err.find("serving the game's site") != std::string::npos, c.served) << c.args << "\n" << r.err;
    const std::string site = c.served ? local[0].value("url", "") : "";
    // Replaces the five letters of "LOCAL" with the served address and leaves a full address as it
    // is.
    auto expand = [&](std::string s) { return s.rfind("LOCAL", 0) == 0 ? site + s.substr(5) : s; };
    int config = 0, catalogue = 0, more = 0;
    // Each request is sorted by its file name and then held against the prefix expected for that
    // kind. Requests of other kinds are only checked against the shipped address.
    for (const std::string& u : r.Requested()) {
      EXPECT_NE(u.rfind("http://127.0.0.1:8080/", 0), 0u) << c.args << ": " << u;
      if (u.find("config.json") != std::string::npos || u.find("c.json") != std::string::npos) {
        ++config;
        EXPECT_EQ(u.rfind(expand(c.config), 0), 0u) << c.args << ": " << u;
      } else if (u.find("compaign.html") != std::string::npos) {
        ++catalogue;
        EXPECT_EQ(u.rfind(expand(c.catalogue), 0), 0u) << c.args << ": " << u;
      } else if (std::regex_search(u, std::regex(R"([123]\.html$)"))) {
        ++more;
        // The prefix is escaped before it becomes part of a pattern, so "." turns into "\." and
        // matches only a dot. The whole address must match: with a prefix ending in "m_",
        // "m_2.html" passes, but "m_x2.html" does not.
        EXPECT_TRUE(std::regex_match(u, std::regex(std::regex_replace(expand(c.more_games), std::regex(R"([.?*+^$\\])"), R"(\$&)") + R"([123]\.html)")))
            << c.args << ": " << u;
      }
    }
    // Without these counts a run that asked for nothing would pass the loop above unchecked.
    EXPECT_GT(config, 0) << c.args;
    EXPECT_GT(catalogue, 0) << c.args;
    EXPECT_GT(more, 0) << c.args;
  }
  // Offline: nothing is served and nothing is asked for.
  Played off = Play("--autoplay --frames 340 --log-level info --offline");
  EXPECT_TRUE(off.Named("local_site").empty());
  // Checks the attempts, not just the results: a request that was made and failed would be listed
  // here too.
  EXPECT_TRUE(off.Requested().empty());
  EXPECT_EQ(off.err.find("serving the game's site"), std::string::npos);
}

}  // namespace
