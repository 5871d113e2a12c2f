/*
 * Covers the button that offers rating or more games, the rating prompt in its menu and level
 * forms, the download that replaces one of the more-games links, and a zoom label. The links are
 * static members of links, so they outlast a World, and the tests write the ones they depend on
 * before starting a component. Choices are read from and saved to the World's settings. What a
 * press opened is checked through the links recorded by the World's app.
 */
#include <gtest/gtest.h>

#include <set>

#include "menus/game_data.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/device/Application.h"
#include "promotion/BuildSettings.h"
#include "promotion/PromotionRig.h"
#include "promotion/links.h"
#include "promotion/rate_us_check.h"
#include "promotion/rate_us_panel.h"
#include "promotion/remote_more_games_global.h"
#include "promotion/test.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

// A button with caption and icon in its rating state, started with a given saved answer. An empty
// optional leaves the key unsaved, which is a different case from a saved 0.
struct RateButton {
  World world;
  rate_us_check* check = nullptr;
  Button* button = nullptr;
  std::shared_ptr<const Sprite> rate = std::make_shared<Sprite>(Sprite{"rate", nullptr});
  std::shared_ptr<const Sprite> more = std::make_shared<Sprite>(Sprite{"more", nullptr});
  explicit RateButton(std::optional<int> answer) {
    // Saved before the component starts, because its first run already picks the link, icon and
    // caption from this answer.
    if (answer) world.prefs().SetInt(keys::kYesNoRateUs, *answer);
    links::rate_us_link = "market://details?id=rate";
    links::more_games_link = "market://dev?id=more";
    world.BeginBuild();
    GameObject& o = world.CreateObject("RateOrMore");
    button = &o.AddComponent<Button>();
    GameObject& caption = world.CreateObject("Text", &o);
    caption.AddComponent<Text>().text = "Rate us";
    check = &o.AddComponent<rate_us_check>();
    check->icon = o.AddComponent<Image>();
    check->icon->sprite = rate;
    check->more_Games = more;
    // Gives the button one action beforehand, so that a listener count of 1 later proves it was
    // replaced and not added to.
    button->onClick.AddListener([] {});  // the scene's own action, replaced
    world.EndBuild();
    world.Step();
  }
};

TEST(rate_us_check, OpensTheRateLinkUntilThePlayerDeclinesThenTheMoreGamesLink) {
  struct Case {
    std::optional<int> answer;
    const char* icon;
    const char* caption;
    const char* opened;
  };
  // Only 0 switches to more games; both -1 and 1 keep the rating link.
  const Case cases[] = {
      {-1, "rate", "Rate us", "market://details?id=rate"},
      {1, "rate", "Rate us", "market://details?id=rate"},
      {0, "more", "More games", "market://dev?id=more"},
      {std::nullopt, "more", "More games", "market://dev?id=more"},  // absent reads as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened);
    RateButton b(c.answer);
    EXPECT_TRUE(b.check->text) << "its label was found";
    EXPECT_EQ(b.check->icon->sprite->name, c.icon);
    EXPECT_EQ(b.check->text->text, c.caption);
    EXPECT_EQ(b.button->onClick.listenerCount(), 1u);
    ASSERT_TRUE(b.button->Press());
    EXPECT_EQ(b.world.app().recordedLinks(), std::vector<std::string>{c.opened});
  }
}

TEST(rate_us_check, ADeclineSwitchesAVisibleButtonAtOnce) {
  RateButton b(-1);
  b.world.prefs().SetInt(keys::kYesNoRateUs, 0);  // the level end's "no"
  // Called by hand with no frame stepped, so the change of icon, caption and action must happen
  // inside this call.
  b.check->Do_Rate_Us_Things();
  EXPECT_EQ(b.check->icon->sprite->name, "more");
  EXPECT_EQ(b.check->text->text, "More games");
  EXPECT_EQ(b.button->onClick.listenerCount(), 1u) << "re-running does not pile up actions";
  b.button->Press();
  EXPECT_EQ(b.world.app().recordedLinks(), std::vector<std::string>{"market://dev?id=more"});
}

TEST(rate_us_panel, EachFormsButtonsDoWhatTheyShould) {
  World world;
  TraceCollector trace;
  world.traceSink = &trace;
  links::rate_us_link = "market://details?id=rate";
  GameObject& main = world.CreateObject("MainMenu");
  GameObject& panel = world.CreateObject("RateUs");
  // Switched off before the component is added, so that mainmenuPanel can be set before its
  // enabling code runs. That code hides the main panel, and would have nothing to hide if it ran
  // earlier.
  panel.SetActive(false);
  auto& menu_form = panel.AddComponent<rate_us_panel>();
  menu_form.mainmenuPanel = main;
  panel.SetActive(true);
  EXPECT_FALSE(main.activeSelf()) << "the prompt replaces the main panel";
  menu_form.rate_us_pressed();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(main.activeSelf());
  EXPECT_FALSE(world.prefs().HasKey(keys::kRateUsPressed)) << "the menu's form does not save it";
  // Each button closes the panel, so it is opened again before the next press, which also hides
  // the main panel again.
  panel.SetActive(true);
  menu_form.open_mainmenu_pressed();
  EXPECT_TRUE(main.activeSelf());
  EXPECT_FALSE(panel.activeSelf());
  panel.SetActive(true);
  menu_form.close_main_menu_pressed();
  EXPECT_TRUE(world.app().quitRequested);

  GameObject& level_panel = world.CreateObject("LevelRateUs");
  // The level's form has no mainmenuPanel assigned, so its buttons must work without one. Unlike
  // the menu's form, its rate button saves the press.
  auto& level_form = level_panel.AddComponent<rate_us_panel>();
  level_form.rate_us_ingame_pressed();
  EXPECT_EQ(world.prefs().GetInt(keys::kRateUsPressed), 1);
  EXPECT_FALSE(level_panel.activeSelf());
  level_panel.SetActive(true);
  level_form.close_ingame_pressed();
  EXPECT_FALSE(level_panel.activeSelf());
  // One link for each of the two rate presses. Going to the menu, quitting and closing open
  // nothing.
  EXPECT_EQ(world.app().recordedLinks(), (std::vector<std::string>{"market://details?id=rate", "market://details?id=rate"}));
  std::vector<std::string> answers;
  // Events of this name without an answer are passed over; those left stand in the order of the
  // presses.
  for (const auto& e : trace.Named("rate_prompt"))
    if (!e["answer"].is_null()) answers.push_back(e["answer"]);
  EXPECT_EQ(answers, (std::vector<std::string>{"rate", "menu", "quit", "rate", "close"}));
}

// Starts the fetch for account 3 and steps until its answer has been handled. body is what the
// server returns for the page.
struct MoreGamesRig : PromotionRig {
  remote_more_games_global* fetch = nullptr;
  std::string base = BuildSettings::Shipped().more_games_sites[3];
  explicit MoreGamesRig(const std::string& body, RuntimePlatform platform = RuntimePlatform::Android) {
    // Set before the component is added, as the platform decides whether anything is fetched.
    world.app().platform = platform;
    // The component picks one of three pages at random, so all three get the same body and the
    // result does not depend on the draw.
    for (int n = 1; n <= 3; ++n) http->Serve(base + std::to_string(n) + ".html", body);
    // A known earlier value, so that a link left alone can be told from one that was replaced.
    links::more_games_link1 = "https://before.example/more";
    fetch = &world.CreateObject("Links").AddComponent<remote_more_games_global>();
    fetch->account_name_is = remote_more_games_global::account_is{3};
    world.StepFrames(3);
  }
};

TEST(remote_more_games_global, TakesThePagesWholeBodyAsTheSecondMoreGamesLink) {
  MoreGamesRig rig("https://pages.example/our-games");
  EXPECT_EQ(rig.fetch->account_string, rig.base);
  EXPECT_EQ(links::more_games_link1, "https://pages.example/our-games");
  ASSERT_EQ(rig.http->requested.size(), 1u);

  std::set<std::string> pages;
  // serverUrl is set within the call, so no frame is needed between rounds. Sixty draws among
  // three pages make it very unlikely that one is never picked.
  for (int i = 0; i < 60; ++i) {
    rig.fetch->fetch_new_url();
    pages.insert(rig.fetch->serverUrl);
  }
  EXPECT_EQ(pages, (std::set<std::string>{rig.base + "1.html", rig.base + "2.html", rig.base + "3.html"}));
}

TEST(remote_more_games_global, OffAndroidNothingIsFetched) {
  MoreGamesRig rig("https://pages.example/our-games", RuntimePlatform::IPhonePlayer);
  EXPECT_TRUE(rig.http->requested.empty());
  EXPECT_EQ(links::more_games_link1, "https://before.example/more");
}

TEST(remote_more_games_global, HostileOrOversizedPagesAreNeverOpened) {
  struct Case {
    const char* name;
    std::string body;
    bool kept;       // the old link stays
    int warnings;
  };
  // The first two bodies are short, so they are taken as the link without a warning and are
  // stopped only when opened. The third is 18 + 2048 = 2066 characters, and like the 50 MB one it
  // is refused on arrival with one warning, leaving the old link.
  const Case cases[] = {
      {"javascript link", "javascript:alert(document.cookie)", false, 0},
      {"file link", "file:///etc/passwd", false, 0},
      {"just over the limit", "https://x.example/" + std::string(2048, 'a'), true, 1},
      {"fifty megabytes", std::string(50u << 20, 'x'), true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoreGamesRig rig(c.body);
    EXPECT_EQ(links::more_games_link1 == "https://before.example/more", c.kept);
    EXPECT_EQ(rig.world.log().Count(LogLevel::Warning), static_cast<size_t>(c.warnings));
    // The more-games buttons open the link through the opener, which refuses it.
    rig.world.app().OpenURL(links::more_games_link1, rig.world.log());
    const std::vector<std::string> opened = rig.world.app().recordedLinks();
    // A kept link is an ordinary https address and opens as usual, which shows that the opener
    // refuses by the kind of link and does not turn everything away.
    if (c.kept)
      EXPECT_EQ(opened, std::vector<std::string>{"https://before.example/more"});
    else
      EXPECT_TRUE(opened.empty());
  }
}

TEST(remote_more_games_global, AFailedFetchKeepsTheLink) {
  // The first fetch succeeds, so the link that has to survive the failure is the downloaded one
  // and not the rig's starting value.
  MoreGamesRig rig("https://pages.example/our-games");
  rig.http->offline = true;
  rig.fetch->fetch_new_url();
  rig.world.StepFrames(2);
  EXPECT_EQ(links::more_games_link1, "https://pages.example/our-games");
  // A lost connection is silent here, whereas an oversized page is worth a warning.
  EXPECT_EQ(rig.world.log().Count(LogLevel::Warning), 0u);
}

TEST(test, ShowsTenTimesTheZoomLevel) {
  World world;
  // Set before the step that writes the label: 3 x 10 gives "30X".
  game_data::Instance(world)->zoom = 3;
  auto& label = world.CreateObject("Zoom").AddComponent<Text>();
  // The namespace is spelled out because a plain test would name the enclosing ws::test here.
  world.CreateObject("Panel").AddComponent<promo::test>().zoom_level_text = label;
  world.Step();
  EXPECT_EQ(label.text, "30X");
  EXPECT_NE(FindOpTable("test"), nullptr);
}

}  // namespace
}  // namespace ws::test
