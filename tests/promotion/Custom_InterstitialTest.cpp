/*
 * Checks the house interstitial panel from opening to tap or close: which slot it draws, what it
 * shows and records, and what closing sets off. InstRig builds the panel in a world with a
 * distinct picture and link per slot. The tests then set the static inst_counter, call
 * Show_Custom_Interstitial and follow with open_game or UI_Close_btn. The counter and the
 * custom_ins_started flag are static, shared by every panel in the process, so a test that depends
 * on the counter sets it before showing.
 */
#include <gtest/gtest.h>

#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/device/Application.h"
#include "promotion/Custom_Interstitial.h"
#include "promotion/PromotionRig.h"

namespace ws::test {

// Stands in for the ads subsystem's banner guard: counts how often its enable step runs.
class BannerHandlerScript : public Behaviour {
 public:
  int enabled = 0;
  void OnEnable() override { ++enabled; }
};

namespace {

// The game's own store link. A slot that carries it is passed over when the panel picks what to
// show.
constexpr const char* kOwn = "market://details?id=com.wavestrike.game";

TEST(Custom_Interstitial, TheFlagIsReachableByNameAndEveryWorldStartsWithItClear) {
  // Set before the world exists, so the check after it proves that creating a world clears the
  // flag.
  Custom_Interstitial::custom_ins_started = true;
  World world;
  EXPECT_FALSE(Custom_Interstitial::custom_ins_started);
  const OpTable* table = FindOpTable("Custom_Interstitial");
  ASSERT_NE(table, nullptr);
  const Field* f = table->field("custom_ins_started");
  ASSERT_NE(f, nullptr);
  FieldWrite w{world, {}};
  // The field is static, so it is set with no object.
  ASSERT_TRUE(f->set(nullptr, FieldValue(true), w));
  EXPECT_TRUE(Custom_Interstitial::custom_ins_started);
}

// The panel with a picture per slot (red = slot) and a link per slot.
struct InstRig : PromotionRig {
  Custom_Interstitial* inst = nullptr;
  GameObject* picture = nullptr;
  // The links are indexed by slot, 1 to 5, with index 0 as a filler, so a list passed in needs six
  // entries.
  explicit InstRig(std::vector<std::string> slot_links = {"", "s:1", "s:2", "s:3", "s:4", "s:5"}) {
    world.BeginBuild();  // as a scene is built: it wakes with its references set
    GameObject& root = world.CreateObject("HouseAd");
    GameObject& pic = world.CreateObject("Picture", &root);
    auto& bg = pic.AddComponent<RawImage>();
    inst = &root.AddComponent<Custom_Interstitial>();
    inst->inst_bg = bg;
    inst->links = std::move(slot_links);
    for (int k = 1; k <= 5; ++k) (*inst->inst_images)[k] = Picture(Png(2, 2, [k](int, int) { return Px{static_cast<unsigned char>(k), 0, 0}; }));
    picture = &pic;
    world.EndBuild();
    world.Step();
  }
  // Gives the slot on show, read back from the red of the picture's texture, or 0 when the picture
  // is hidden. No slot's picture has red 0, so the two can't be confused.
  int Shown() const { return picture->activeSelf() ? Red(picture->GetComponent<RawImage>()->texture) : 0; }
};

TEST(Custom_Interstitial, OpensOnTheCatalogueSlotAndRedrawsPastTheGamesOwnLink) {
  InstRig rig({"", "s:1", "s:2", kOwn, "s:4", "s:5"});
  EXPECT_FALSE(rig.picture->activeSelf()) << "hidden on creation";
  Get_Data_From_Server::inst_counter = 3;
  // The counter points at slot 3, which holds the game's own link, so the panel has to draw. The
  // first queued draw lands on 3 again and is refused; the second gives 4.
  rig.world.random().QueueInts({3, 4});  // the own link again, then slot 4
  rig.inst->Show_Custom_Interstitial();
  EXPECT_EQ(rig.Shown(), 4) << "the drawn slot gives picture and link alike";
  EXPECT_EQ(rig.inst->SelectedLink, "s:4");
  EXPECT_TRUE(Custom_Interstitial::custom_ins_started);
  EXPECT_EQ(Get_Data_From_Server::inst_counter, 3) << "the counter itself is not changed";
  auto shown = rig.trace.Named("house_interstitial").at(0);
  EXPECT_EQ(shown["slot"], 4);
  EXPECT_EQ(shown["action"], "shown");
}

// With no slot to accept, redrawing must end by itself: after 16 draws the panel gives up, traces
// redraw_bound_reached and opens nothing.
TEST(Custom_Interstitial, ACatalogueOfOnlyTheGameItselfShowsNothingAndLeavesTheFlagClear) {
  InstRig rig({kOwn, kOwn, kOwn, kOwn, kOwn, kOwn});
  Get_Data_From_Server::inst_counter = 2;
  rig.inst->Show_Custom_Interstitial();
  EXPECT_FALSE(rig.picture->activeSelf());
  EXPECT_FALSE(Custom_Interstitial::custom_ins_started);
  ASSERT_EQ(rig.Events("redraw_bound_reached"), 1u);
  EXPECT_EQ(rig.trace.Named("redraw_bound_reached")[0]["draws"], 16);
  EXPECT_EQ(rig.Events("house_interstitial"), 0u);
}

TEST(Custom_Interstitial, TwoOpeningsShowTheSameSlotAndACloseMovesTheCatalogueOn) {
  InstRig rig;
  auto& server = rig.Catalogue();
  // Must come before the frames are stepped, so that the download fails and the catalogue's links
  // don't replace those of the rig.
  rig.http->offline = true;
  rig.world.StepFrames(3);  // the catalogue failed to download: the close advances only
  Get_Data_From_Server::inst_counter = 5;
  rig.inst->Show_Custom_Interstitial();
  rig.inst->Show_Custom_Interstitial();
  EXPECT_EQ(rig.Shown(), 5);
  rig.inst->UI_Close_btn();
  EXPECT_FALSE(rig.picture->activeSelf());
  EXPECT_FALSE(Custom_Interstitial::custom_ins_started);
  // Nothing in this test assigns server_obj, so the panel has found the server itself by the time
  // it has closed.
  EXPECT_EQ(rig.inst->server_obj.get(), &server);
  EXPECT_EQ(Get_Data_From_Server::inst_counter, 1) << "5 is followed by 1";
  rig.inst->Show_Custom_Interstitial();
  EXPECT_EQ(rig.Shown(), 1);
}

// Each opening followed by a tap traces three events, shown, clicked and closed, so two rounds
// make six. The second link is tapped too and closes the panel, but the application records only
// the market link.
TEST(Custom_Interstitial, TappingOpensTheStorePageOnlyThroughTheLinkOpener) {
  InstRig rig({"", "market://details?id=one", "javascript:alert(1)", "s:3", "s:4", "s:5"});
  Get_Data_From_Server::inst_counter = 1;
  rig.inst->Show_Custom_Interstitial();
  rig.inst->open_game();
  EXPECT_FALSE(rig.picture->activeSelf());
  Get_Data_From_Server::inst_counter = 2;
  rig.inst->Show_Custom_Interstitial();
  rig.inst->open_game();
  EXPECT_EQ(rig.world.app().recordedLinks(), std::vector<std::string>{"market://details?id=one"});
  auto events = rig.trace.Named("house_interstitial");
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[1]["action"], "clicked");
  EXPECT_EQ(events[2]["action"], "closed");
}

TEST(Custom_Interstitial, WithoutNetworkItNeverOpensAndEnablingItClosesIt) {
  InstRig rig;
  rig.world.app().internetReachability = NetworkReachability::NotReachable;
  rig.inst->Show_Custom_Interstitial();
  EXPECT_FALSE(rig.picture->activeSelf());
  EXPECT_FALSE(Custom_Interstitial::custom_ins_started);
  rig.world.app().internetReachability = NetworkReachability::ViaLocalArea;
  rig.inst->Show_Custom_Interstitial();
  rig.world.prefs().SetInt("RemoveAds", 1);
  // Switching the root off and on runs the panel's enable step again. The check reads activeSelf,
  // the picture's own flag, so it holds only if the picture itself was hidden, not merely its
  // parent.
  rig.inst->gameObject().SetActive(false);
  rig.inst->gameObject().SetActive(true);
  EXPECT_FALSE(rig.picture->activeSelf());
}

TEST(Custom_Interstitial, ClosingInALevelReRunsTheGuardOfTheFirstActivePanelOnly) {
  struct Case {
    const char* name;
    bool level_panels;  // all six assigned, pause active when it starts
    int guard_runs;
  };
  for (Case c : {Case{"menu", false, 0}, Case{"level, paused", true, 1}}) {
    SCOPED_TRACE(c.name);
    World world;
    std::vector<GameObject*> panels;
    // Every panel gets a guard, but only Pause is left active, so it is the one whose guard a
    // close should run again.
    for (const char* n : {"Start", "Pause", "Victory", "Fail", "Settings", "RateUs"}) {
      GameObject& p = world.CreateObject(n);
      p.AddComponent<BannerHandlerScript>();
      p.SetActive(std::string(n) == "Pause");
      panels.push_back(&p);
    }
    GameObject& root = world.CreateObject("HouseAd");
    auto& inst = root.AddComponent<Custom_Interstitial>();
    if (c.level_panels) {
      // Assigned before the first step, after which IsInGame is expected to be true with all six
      // panels set and false with none.
      inst.LevelStartPanel = *panels[0], inst.PausePanel = *panels[1], inst.VictoryPanel = *panels[2];
      inst.FailPanel = *panels[3], inst.SettingsPanel = *panels[4], inst.RateUsPanel = *panels[5];
    }
    world.Step();
    EXPECT_EQ(inst.IsInGame, c.level_panels);
    auto* pause_guard = panels[1]->GetComponent<BannerHandlerScript>();
    // The guard may already have run when its panel was set up, so only the runs added by the
    // close are counted.
    const int before = pause_guard->enabled;
    panels[2]->SetActive(false);
    inst.UI_Close_btn();
    EXPECT_EQ(pause_guard->enabled - before, c.guard_runs);
  }
}

}  // namespace
}  // namespace ws::test
