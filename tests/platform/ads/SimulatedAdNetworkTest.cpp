/*
 * Drives the simulated ad network through a real World, stepping time by hand and comparing what
 * the listeners heard. A request goes in through Initialize, Load or Show, its answer comes after
 * a simulated delay, and Heard turns each callback into a word in one shared list. A playing ad is
 * an overlay in the world, which the tests find by name and operate by pressing its buttons. The
 * order matters: a show needs a loaded placement, and a load needs an initialised network.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <gtest/gtest.h>

#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/ui/Widgets.h"

namespace ws::test {
namespace {

// What the listeners heard, one word each, in order.
struct Heard {
  // The listeners capture this, so a Heard must stay at the same address, neither moved nor
  // destroyed, for as long as a request may still be answered.
  std::vector<std::string> words;
  InitializationListener init() {
    return {[this] { words.push_back("init"); }, [this](int, const std::string&) { words.push_back("init_failed"); }};
  }
  LoadListener load() {
    return {[this](const std::string& p) { words.push_back("loaded " + p); },
            [this](const std::string& p, int, const std::string& m) { words.push_back("load_failed " + p + ": " + m); }};
  }
  ShowListener show() {
    return {[this](const std::string& p) { words.push_back("start " + p); },
            [this](const std::string& p) { words.push_back("click " + p); },
            [this](const std::string& p, ShowCompletionState s) {
              words.push_back(std::string(s == ShowCompletionState::Skipped ? "skipped " : "completed ") + p);
            },
            [this](const std::string& p, int, const std::string& m) { words.push_back("show_failed " + p + ": " + m); }};
  }
  // Gives an empty string when nothing was heard, so a test that expects a word fails with a
  // readable difference instead of reading past an empty vector.
  std::string last() const { return words.empty() ? "" : words.back(); }
};

// Sets up a world, the network under test and its listeners. The world is declared before the
// network because members are built in declaration order and the network's constructor takes a
// reference to the world.
struct NetRig {
  World world;
  std::shared_ptr<SimulatedAdNetwork> net;
  Heard heard;
  explicit NetRig(AdOutcome o = AdOutcome::Fill) : net(std::make_shared<SimulatedAdNetwork>(world, o)) {
    world.set_service<AdNetwork>(net);
  }
  // Waits 0.6 s after each request because the normal delay lies between 0.4 and 0.6 s. The load
  // is asked for even if initialisation failed, which the test without a connection relies on.
  void Ready(const std::string& placement) {
    net->Initialize("5500001", true, heard.init());
    world.StepSeconds(0.6);
    net->Load(placement, heard.load());
    world.StepSeconds(0.6);
  }
  // Returns the overlay itself without an argument, or the named child with one. The result is
  // null when no ad is showing or when the overlay has no such child, so one call can test for
  // either.
  GameObject* Overlay(const char* child = nullptr) {
    GameObject* o = world.Find(SimulatedAdNetwork::kOverlayName);
    return o && child ? o->FindChild(child) : o;
  }
  // False means that the child is absent or that its button refused the press. A child that is
  // found must carry a Button, since the component is used without a null check.
  bool Press(const char* child) {
    GameObject* b = Overlay(child);
    return b && b->GetComponent<Button>()->Press();
  }
};

TEST(SimulatedAdNetwork, AnswersOnTheMainThreadAfterItsDelayInRealTime) {
  NetRig rig;
  rig.net->Initialize("5500001", true, rig.heard.init());
  rig.world.SetTimeScale(0);  // a paused game still gets its answers
  // With the time scale at 0, StepSeconds still moves real time on. Nothing is heard at 0.4 s and
  // the answer is there by 0.6 s, which brackets the delay without fixing its exact frame.
  rig.world.StepSeconds(0.4);
  EXPECT_TRUE(rig.heard.words.empty());
  rig.world.StepSeconds(0.2);
  EXPECT_EQ(rig.heard.last(), "init");
  EXPECT_EQ(rig.net->gameId(), "5500001");
  EXPECT_TRUE(rig.net->testMode());
  rig.net->Load("Interstitial_Android", rig.heard.load());
  rig.world.StepSeconds(0.6);
  EXPECT_EQ(rig.heard.last(), "loaded Interstitial_Android");
}

TEST(SimulatedAdNetwork, EachOutcomeDrivesItsListenerPath) {
  struct Case {
    AdOutcome outcome;
    const char* after_load;
    const char* after_show;
  };
  // The two failures strike at different stages. NoFill initialises but fails the load, so the
  // show then fails because nothing is loaded; Fail loads normally and breaks only when the ad
  // should play. Neither may leave an overlay behind.
  for (const Case& c : {Case{AdOutcome::NoFill, "load_failed Interstitial_Android: No fill",
                             "show_failed Interstitial_Android: Placement Interstitial_Android is not loaded"},
                        Case{AdOutcome::Fail, "loaded Interstitial_Android",
                             "show_failed Interstitial_Android: The ad could not be played"}}) {
    SCOPED_TRACE(AdOutcomeName(c.outcome));
    NetRig rig(c.outcome);
    rig.Ready("Interstitial_Android");
    EXPECT_EQ(rig.heard.last(), c.after_load);
    rig.net->Show("Interstitial_Android", rig.heard.show());
    rig.world.StepSeconds(0.6);
    EXPECT_EQ(rig.heard.last(), c.after_show);
    EXPECT_EQ(rig.Overlay(), nullptr);
  }
  NetRig slow(AdOutcome::Slow);
  slow.net->Initialize("g", false, slow.heard.init());
  // The slow outcome is bracketed in the same way as the normal delay: silent at 7.9 s, answered
  // by 8.1 s.
  slow.world.StepSeconds(7.9);
  EXPECT_TRUE(slow.heard.words.empty());
  slow.world.StepSeconds(0.2);
  EXPECT_EQ(slow.heard.last(), "init");
}

TEST(SimulatedAdNetwork, AnInterstitialShowsItsOverlayUntilClosed) {
  NetRig rig;
  rig.Ready("Interstitial_Android");
  rig.net->Show("Interstitial_Android", rig.heard.show());
  rig.world.StepSeconds(0.6);
  EXPECT_EQ(rig.heard.last(), "start Interstitial_Android");
  ASSERT_NE(rig.Overlay(), nullptr);
  EXPECT_EQ(rig.Overlay("Label")->GetComponent<Text>()->text, "Advertisement");
  // An interstitial offers no Skip button; its way out is Close, and closing it counts as
  // completed, not as skipped.
  EXPECT_EQ(rig.Overlay("Skip"), nullptr);
  EXPECT_TRUE(rig.Press("Picture"));
  // The click is heard within the press itself, with no frame stepped in between, and it leaves
  // the ad open so that Close can still be pressed.
  EXPECT_EQ(rig.heard.last(), "click Interstitial_Android");
  EXPECT_TRUE(rig.Press("Close"));
  rig.world.Step();
  EXPECT_EQ(rig.heard.last(), "completed Interstitial_Android");
  EXPECT_EQ(rig.Overlay(), nullptr);
  EXPECT_FALSE(rig.net->Loaded("Interstitial_Android")) << "a loaded ad is shown once";
  // Showing uses up the loaded ad, so a second show without another load must fail with the same
  // message as a placement that was not loaded at all.
  rig.net->Show("Interstitial_Android", rig.heard.show());
  rig.world.StepSeconds(0.6);
  EXPECT_EQ(rig.heard.last(), "show_failed Interstitial_Android: Placement Interstitial_Android is not loaded");
}

TEST(SimulatedAdNetwork, ARewardedVideoCountsDownAndCanBeSkipped) {
  struct Case {
    const char* press;  // nothing: watched to its end
    double after;
    const char* end;
  };
  // A null press lets the video run out: 5.1 s is just past its five-second countdown, so it
  // counts as completed. Leaving after one second counts as skipped, whether by Skip or by Close,
  // unlike Close on an interstitial.
  for (const Case& c : {Case{nullptr, 5.1, "completed Rewarded_Android"}, Case{"Skip", 1, "skipped Rewarded_Android"},
                        Case{"Close", 1, "skipped Rewarded_Android"}}) {
    SCOPED_TRACE(c.end);
    NetRig rig;
    rig.Ready("Rewarded_Android");
    rig.net->Show("Rewarded_Android", rig.heard.show());
    rig.world.StepSeconds(0.6);
    // A fatal assertion, because the next line dereferences the countdown. The label reads "5"
    // shortly after the start and "4" one second later.
    ASSERT_NE(rig.Overlay("Countdown"), nullptr);
    EXPECT_EQ(rig.Overlay("Countdown")->GetComponent<Text>()->text, "5");
    rig.world.StepSeconds(c.after);
    if (c.press) {
      EXPECT_EQ(rig.Overlay("Countdown")->GetComponent<Text>()->text, "4");
      EXPECT_TRUE(rig.Press(c.press));
      rig.world.Step();
    }
    EXPECT_EQ(rig.heard.last(), c.end);
    // Counts the end words over the whole list, since last() alone would not notice a completion
    // reported twice or a skip reported after a completion.
    EXPECT_EQ(std::count_if(rig.heard.words.begin(), rig.heard.words.end(),
                            [](const std::string& w) { return w.starts_with("completed") || w.starts_with("skipped"); }),
              1);
    EXPECT_EQ(rig.Overlay(), nullptr);
  }
}

TEST(SimulatedAdNetwork, WithoutNetworkNothingInitialises) {
  NetRig rig;
  // The connection must be cut before Ready, which makes the first request. The list then starts
  // with the failed initialisation and ends with the load refused for that reason.
  rig.world.app().internetReachability = NetworkReachability::NotReachable;
  rig.Ready("Rewarded_Android");
  EXPECT_EQ(rig.heard.words[0], "init_failed");
  EXPECT_EQ(rig.heard.last(), "load_failed Rewarded_Android: The SDK is not initialised");
}

TEST(SimulatedAdNetwork, OnceStartedALaterAdapterIsToldAtOnce) {
  NetRig rig;
  rig.net->Initialize("5500001", false, rig.heard.init());
  rig.net->Initialize("5500001", false, rig.heard.init());  // a second scene's adapter, still waiting
  // The second request arrives while the first is pending. Neither listener is answered early, and
  // both must be told once the shared delay has passed, so the later one may not replace the
  // earlier.
  EXPECT_TRUE(rig.heard.words.empty());
  rig.world.StepSeconds(0.6);
  ASSERT_EQ(rig.heard.words, (std::vector<std::string>{"init", "init"}));
  // The next scene's adapter asks inside its creation and is answered before its first frame.
  rig.net->Initialize("5500001", false, rig.heard.init());
  // No time is stepped between the call and this check, so the third "init" must have been
  // delivered inside Initialize itself.
  EXPECT_EQ(rig.heard.words.size(), 3u);
  // Without the network it is not told so: it waits and fails as a first request does.
  rig.world.app().internetReachability = NetworkReachability::NotReachable;
  rig.net->Initialize("5500001", false, rig.heard.init());
  // Still three words: with the connection gone, even a network that has already started must not
  // answer at once. The failure arrives after the usual delay.
  EXPECT_EQ(rig.heard.words.size(), 3u);
  rig.world.StepSeconds(0.6);
  EXPECT_EQ(rig.heard.last(), "init_failed");
}

}  // namespace
}  // namespace ws::test
