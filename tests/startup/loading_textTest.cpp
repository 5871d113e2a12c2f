#include "startup/loading_text.h"

#include <gtest/gtest.h>

#include "scenes/LoadingPanel.h"
#include "startup/StartupFixture.h"

namespace ws::test {
namespace {

// What the panel shows at the end of each frame, after its routine has stepped: the bar's
// fill and the percentage label, up to and including the frame whose end switches the scene.
struct Shown {
  float fill;
  std::string label;
};

class PanelProbe : public Behaviour {
 public:
  std::shared_ptr<std::vector<Shown>> frames;
  Ref<loading_text> loader;
  void LateUpdate() override {
    if (auto* l = loader.get(); l && l->gameObject().activeInHierarchy())
      frames->push_back({l->loading_bar->fillAmount, l->percentage_loaded->text});
  }
};

// Two scenes, "a" and "b", each with the loading panel and an ads object; counts its builds.
struct PanelRig {
  World w;
  std::map<std::string, int> builds;
  std::shared_ptr<std::vector<Shown>> shown = std::make_shared<std::vector<Shown>>();

  explicit PanelRig(float step = 0.25f) {
    w.set_loadProgressStep(step);
    for (auto [name, index] : {std::pair{"a", 0}, std::pair{"b", 1}}) {
      w.RegisterScene(name, index, [this, n = std::string(name)](World& wl) {
        ++builds[n];
        auto& ads = wl.CreateObject("Ads");
        ads.set_tag("ads_obj");
        ads.AddComponent<Recorder>();
        wl.CreateObject("Menu");
        GameObject& panel = BuildLoadingPanel(wl);
        auto& probe = wl.CreateObject("Probe").AddComponent<PanelProbe>();
        probe.frames = shown;
        probe.loader = *panel.GetComponent<loading_text>();
      });
    }
    w.LoadSceneNow("a");
  }
  GameObject& panel() { return *w.Find("LoadingPanel"); }
  loading_text& loader() { return *panel().GetComponent<loading_text>(); }
  Recorder& ads() { return *w.FindWithTag("ads_obj")->GetComponent<Recorder>(); }
  std::string percentage() { return panel().FindChild("Percentage")->GetComponent<Text>()->text; }
  void Send(const char* op, Arg arg = {}) {
    panel().SetActive(true);
    panel().SendMessage(op, arg);
  }
};

struct Watch {
  std::vector<std::string> labels;  // the percentage label, frame by frame
  size_t banner_hides = 0;
  bool switched = false;
};

// Steps until the active scene is replaced, reading the panel before every frame.
Watch Follow(PanelRig& rig, const std::string& from_scene, int from_builds) {
  Watch out;
  for (int f = 0; f < 200; ++f) {
    out.labels.push_back(rig.percentage());
    out.banner_hides = rig.ads().count("HideBanner");
    rig.w.Step();
    if (rig.builds[from_scene] != from_builds || rig.w.ActiveScene().name != from_scene) {
      out.switched = true;
      break;
    }
  }
  return out;
}

TEST(loading_text, CountsUpHoldsAt99AndSwitches) {
  struct Case {
    float step;
    std::vector<std::string> climb;  // labels shown before the hold
    size_t banner_hides;
  };
  const std::vector<Case> cases = {
      {0.25f, {"27%", "55%", "83%"}, 1},
      {0.3f, {"33%", "66%"}, 0},  // never reports exactly 0.75
      {0.125f, {"13%", "27%", "41%", "55%", "69%", "83%", "97%"}, 1},
      {1.0f, {}, 0},  // ready at once: straight to the hold
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.step);
    PanelRig rig(c.step);
    rig.Send("start_loading", std::string("b"));
    Watch watch = Follow(rig, "a", 1);
    ASSERT_TRUE(watch.switched);
    EXPECT_EQ(rig.w.ActiveScene().name, "b");

    std::vector<std::string> climb, hold;
    for (auto& s : watch.labels) {
      if (s == "99%")
        hold.push_back(s);
      else if (s != "0%")  // as built, and while the load has not moved yet
        climb.push_back(s);
    }
    EXPECT_EQ(climb, c.climb);
    EXPECT_EQ(hold.size(), 15u);
    for (auto& s : watch.labels) EXPECT_NE(s, "100%");
    EXPECT_EQ(watch.banner_hides, c.banner_hides);

    // The bar follows the engine's progress while it climbs, stands at 0.98 through the hold
    // and is full in the frame that lets the switch go.
    const std::vector<Shown>& shown = *rig.shown;
    ASSERT_EQ(shown.size(), 1 + c.climb.size() + 15 + 1);  // the frame that starts the routine, too
    for (size_t i = 0; i < c.climb.size(); ++i)
      EXPECT_FLOAT_EQ(shown[1 + i].fill, c.step * static_cast<float>(i + 1)) << shown[1 + i].label;
    for (size_t i = 1 + c.climb.size(); i < shown.size() - 1; ++i) {
      EXPECT_FLOAT_EQ(shown[i].fill, 0.98f) << "hold frame " << i;
      EXPECT_EQ(shown[i].label, "99%") << "hold frame " << i;
    }
    EXPECT_FLOAT_EQ(shown.back().fill, 1.0f);
    EXPECT_EQ(shown.back().label, "99%");
  }
}

TEST(loading_text, ReloadsTheActiveScene) {
  PanelRig rig;
  rig.Send("start_loading_loaded");
  Watch watch = Follow(rig, "a", 1);
  ASSERT_TRUE(watch.switched);
  EXPECT_EQ(rig.w.ActiveScene().name, "a");
  EXPECT_EQ(rig.builds["a"], 2);
  EXPECT_FALSE(rig.panel().activeSelf());  // the fresh scene's panel waits for its sender
}

TEST(loading_text, UnknownSceneLeavesThePanelUp) {
  PanelRig rig;
  rig.Send("start_loading", std::string("nowhere"));
  rig.w.StepFrames(60);
  EXPECT_EQ(rig.w.ActiveScene().name, "a");
  EXPECT_TRUE(rig.w.log().Contains(LogLevel::Error, "Scene 'nowhere' is not registered"));
  EXPECT_TRUE(rig.panel().activeSelf());
}

TEST(loading_text, DotsChangeEveryEightFramesUntilTheLoadIsReleased) {
  PanelRig rig;
  rig.panel().SetActive(true);
  auto& dots = *rig.panel().FindChild("Dots")->GetComponent<Text>();
  std::vector<std::string> seen;
  for (int f = 1; f <= 32; ++f) {
    rig.w.Step();
    if (f % 8 == 0) seen.push_back(dots.text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"..", "...", ".", ".."}));

  // Released: the steps still count, the label stays as it was.
  rig.loader().loaded = true;
  for (int f = 1; f <= 24; ++f) {
    rig.w.Step();
    EXPECT_EQ(dots.text, "..") << "frame " << f;
  }
  EXPECT_EQ(rig.loader().changer, 7);
}

TEST(loading_text, EnablingHidesTheListedObjects) {
  PanelRig rig;
  auto& loader = rig.loader();
  GameObject* menu = rig.w.Find("Menu");
  auto& gone = rig.w.CreateObject("Gone");
  loader.objs = {menu, gone, ObjectRef{}};
  rig.w.Destroy(&gone);
  rig.panel().SetActive(true);
  EXPECT_FALSE(menu->activeSelf());
}

}  // namespace
}  // namespace ws::test
