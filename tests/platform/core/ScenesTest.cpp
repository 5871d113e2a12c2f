/*
 * Checks scene switching and the lookups that depend on which objects are alive and active. Scenes
 * are registered as a name, a build index and a function that fills the world; a load picks one of
 * them, and the switch removes the old objects before the result is looked up. Loads asked for
 * with LoadScene, or from inside a frame, take effect at the end of that frame, so the tests step
 * the world between request and check. The lookup tests use bare worlds without scenes and cover
 * tags, types, paths and the order of results.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/TraceJson.h"

namespace ws::test {
namespace {

struct ScenesTest : ::testing::Test {
  World world;
  TraceCollector trace;
  // A reference to the collector's own list, so events traced later show up here without copying.
  std::vector<nlohmann::ordered_json>& events = trace.events;
  void SetUp() override {
    world.traceSink = &trace;
    world.RegisterScene("first", 0, [](World& w) { w.CreateObject("boot"); });
    world.RegisterScene("main_menu", 1, [](World& w) { w.CreateObject("menu"); });
    // The name "1" belongs to index 2 while index 1 is main_menu, so a load that mixed up names
    // and indexes would land in the wrong scene.
    world.RegisterScene("1", 2, [](World& w) { w.CreateObject("level"); });
    // Outside a frame the switch happens at once, which lets the tests start in "first" without a
    // step.
    world.LoadSceneNow("first");
  }
};

TEST_F(ScenesTest, LoadByNameOrIndexSwitchesAtTheEndOfTheFrame) {
  EXPECT_EQ(world.ActiveScene().name, "first");
  EXPECT_EQ(world.ActiveScene().buildIndex, 0);
  ASSERT_TRUE(world.LoadScene(2));
  EXPECT_NE(world.Find("boot"), nullptr) << "still the old scene until the frame ends";
  world.Step();
  EXPECT_EQ(world.Find("boot"), nullptr);
  EXPECT_NE(world.Find("level"), nullptr);
  EXPECT_EQ(world.ActiveScene().name, "1");
  EXPECT_EQ(events.back()["event"], "scene_loaded");
  EXPECT_EQ(events.back()["index"], 2);
  // The world starts at frame 0 and has been stepped once, so the switch is traced as part of
  // frame 1.
  EXPECT_EQ(events.back()["frame"], 1);
  EXPECT_FALSE(world.LoadScene("nowhere"));
  EXPECT_TRUE(world.log().Contains(LogLevel::Error, "Scene 'nowhere' is not registered"));
}

TEST_F(ScenesTest, AWaitingSwitchSurvivesScenesRegisteredAfterIt) {
  ASSERT_TRUE(world.LoadScene("1"));
  // This many additions would make a growing array move its elements, so the waiting switch must
  // not rely on an address inside such storage.
  for (int i = 0; i < 64; ++i) world.RegisterScene("extra" + std::to_string(i), 3 + i, [](World&) {});
  world.Step();
  EXPECT_EQ(world.ActiveScene().name, "1");
  EXPECT_NE(world.Find("level"), nullptr);
}

TEST_F(ScenesTest, BackgroundLoadClimbsToReadyAndWaitsForActivation) {
  auto op = world.LoadSceneAsync("main_menu");
  // Set before the first step; otherwise the load could activate as soon as it is ready.
  op->allowSceneActivation = false;
  std::vector<float> seen;
  for (int i = 0; i < 6; ++i) {
    world.Step();
    seen.push_back(op->progress);
  }
  // Progress grows by 0.25 a frame, and the fourth step stops at 0.9 instead of reaching 1. It
  // holds there for as long as activation is not allowed.
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 0.9f, 0.9f, 0.9f}));
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(world.ActiveScene().name, "first");
  op->allowSceneActivation = true;
  world.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(world.ActiveScene().name, "main_menu");
}

TEST_F(ScenesTest, ProgressStepIsConfigurable) {
  struct Case {
    float step;
    std::vector<float> progress;
  };
  // A step of 0.3 needs three frames to reach the 0.9 ceiling, while a step of 0 means no gradual
  // climb: the load is ready after one frame.
  for (const Case& c : {Case{0.3f, {0.3f, 0.6f, 0.9f}}, Case{0.0f, {0.9f}}}) {
    world.set_loadProgressStep(c.step);
    auto op = world.LoadSceneAsync("1");
    op->allowSceneActivation = false;
    std::vector<float> seen;
    for (size_t i = 0; i < c.progress.size(); ++i) {
      world.Step();
      seen.push_back(op->progress);
    }
    EXPECT_EQ(seen, c.progress) << "step " << c.step;
    op->allowSceneActivation = true;
    world.Step();
    EXPECT_EQ(world.ActiveScene().name, "1");
  }
}

TEST_F(ScenesTest, KeptObjectsSurviveLoadsAndTheRestGoes) {
  auto& keeper = world.CreateObject("keeper");
  // Only the parent is marked as kept, so finding the child after the load shows that the mark
  // covers what hangs below it.
  world.CreateObject("kept child", &keeper);
  world.DontDestroyOnLoad(keeper);
  auto journal = std::make_shared<Journal>();
  // The journal is shared, so it can still be read after the recorder that wrote to it is gone.
  world.CreateObject("temp").AddComponent<Recorder>(journal, "t");
  world.LoadScene("main_menu");
  world.Step();
  EXPECT_NE(world.Find("keeper/kept child"), nullptr);
  EXPECT_EQ(world.Find("temp"), nullptr);
  EXPECT_EQ(journal->back(), "t.OnDestroy");
}

TEST(Find, TagLookupSeesOnlyObjectsActiveInTheHierarchy) {
  World world;
  auto& parent = world.CreateObject("parent");
  auto& a = world.CreateObject("a", &parent);
  auto& b = world.CreateObject("b");
  a.set_tag("Player");
  b.set_tag("Player");
  EXPECT_EQ(world.FindWithTag("Player"), &a);
  // The object a stays active by its own flag, but an inactive parent takes it out of the lookup
  // and b becomes the first match.
  parent.SetActive(false);
  EXPECT_EQ(world.FindWithTag("Player"), &b);
  b.SetActive(false);
  EXPECT_EQ(world.FindWithTag("Player"), nullptr);
  parent.SetActive(true);
  EXPECT_EQ(world.FindGameObjectsWithTag("Player").size(), 1u);
  a.set_tag("Untagged");
  EXPECT_EQ(world.FindWithTag("Player"), nullptr);
  b.SetActive(true);
  // No step follows, so the lookup must skip b from the moment Destroy is called.
  world.Destroy(&b);
  EXPECT_EQ(world.FindWithTag("Player"), nullptr) << "destroyed objects are gone at once";
}

class Marker : public Behaviour {};

TEST(Find, TypeAndPathLookups) {
  World world;
  auto& root = world.CreateObject("Canvas");
  auto& dialog = world.CreateObject("Dialog", &root);
  auto& yes = world.CreateObject("Yes", &dialog);
  auto& m = yes.AddComponent<Marker>();
  EXPECT_EQ(world.Find("Canvas/Dialog/Yes"), &yes);
  EXPECT_EQ(world.Find("Canvas/Nope"), nullptr);
  EXPECT_EQ(world.Find(""), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Marker>(), &m);
  // From here the ways to search differ: the type lookup ignores objects under an inactive parent,
  // the path still resolves, and the component search finds the marker two levels down because it
  // is passed true.
  dialog.SetActive(false);
  EXPECT_EQ(world.FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(world.Find("Canvas/Dialog/Yes"), &yes) << "paths reach inactive objects";
  EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &m);
}

}  // namespace
}  // namespace ws::test

namespace ws::test {
namespace {

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> out;
  for (auto* o : objects) out.push_back(o->name);
  return out;
}

// Removals leave holes that are closed later; the lists must keep their order and every
// object must still find its own entry after the holes are closed.
TEST(Find, RootsAndTagsKeepTheirOrderThroughRemovals) {
  World world;
  std::vector<GameObject*> made;
  for (int i = 0; i < 8; ++i) {
    auto& o = world.CreateObject("o" + std::to_string(i));
    o.set_tag("enemy_soldier");
    made.push_back(&o);
  }
  world.Destroy(made[1]);
  world.Destroy(made[2]);
  world.Destroy(made[4]);
  world.Destroy(made[5]);  // half the lists are holes now: they close
  world.Step();
  // Objects o0, o3, o6 and o7 are left. Taking o0 out of the tag list and, next, o7 out of the
  // roots works only if their recorded places were updated when the holes closed.
  made[0]->set_tag("Untagged");
  made[7]->transform().SetParent(&made[3]->transform());
  EXPECT_EQ(Names(world.Roots()), (std::vector<std::string>{"o0", "o3", "o6"}));
  EXPECT_EQ(Names(world.FindGameObjectsWithTag("enemy_soldier")), (std::vector<std::string>{"o3", "o6", "o7"}));
  made[6]->set_tag("Player");
  // By now o7 is a child of o3 and goes with it, which leaves o0 and o6 and empties the
  // enemy_soldier list.
  world.Destroy(made[3]);
  world.Step();
  EXPECT_EQ(Names(world.Roots()), (std::vector<std::string>{"o0", "o6"}));
  EXPECT_TRUE(world.FindGameObjectsWithTag("enemy_soldier").empty());
  EXPECT_EQ(world.FindWithTag("Player"), made[6]);
  EXPECT_EQ(world.ObjectCount(), 2u);
}

class SceneChanger : public Behaviour {
 public:
  std::string to;
  // Runs during the frame's walk over the behaviours, where replacing the scene at once would
  // remove objects the walk has yet to visit.
  void Update() override { world().LoadSceneNow(to); }
};

TEST(Scenes, LoadSceneNowInsideAFrameWaitsForTheEndOfTheFrame) {
  World world;
  auto journal = std::make_shared<Journal>();
  world.RegisterScene("a", 0, [&](World& w) {
    w.CreateObject("changer").AddComponent<SceneChanger>().to = "b";
    w.CreateObject("after").AddComponent<Recorder>(journal, "after");
  });
  world.RegisterScene("b", 1, [](World& w) { w.CreateObject("b root"); });
  world.LoadSceneNow("a");
  journal->clear();
  world.Step();
  EXPECT_EQ(Only(*journal, "after.Update").size(), 1u) << "the walk goes on over the old scene";
  EXPECT_EQ(journal->back(), "after.OnDestroy");
  EXPECT_EQ(world.ActiveScene().name, "b");
  EXPECT_NE(world.Find("b root"), nullptr);
  EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "LoadSceneNow b inside a frame: the switch waits for the end of the frame"));
}

}  // namespace
}  // namespace ws::test
