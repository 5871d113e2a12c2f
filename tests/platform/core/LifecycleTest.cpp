/*
 * Pins down when the world calls a behaviour's hooks and when handles to destroyed things turn
 * empty. Recorders and a few small behaviours append entries such as "a1.Awake" to one shared
 * journal, and the tests compare it, whole or filtered by Only, with the order they expect.
 * Behaviours added to an active object outside a scene load wake at once, while Start waits for a
 * Step; that is why many tests clear the journal between setting up and stepping.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

namespace ws::test {
namespace {

// The journal is declared after the world and so is released first when the fixture goes. Shared
// ownership keeps it alive for behaviours that hold it, as Phases and Spawner do, until the world
// has destroyed them.
struct LifecycleTest : ::testing::Test {
  World world;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();

  Recorder& Add(GameObject& o, const std::string& label) {
    return o.AddComponent<Recorder>(journal, label);
  }
};

TEST_F(LifecycleTest, SceneLoadWakesObjectByObjectThenStartsBeforeFirstUpdate) {
  world.RegisterScene("s", 0, [&](World& w) {
    auto& a = w.CreateObject("a");
    Add(a, "a1");
    Add(a, "a2");
    auto& b = w.CreateObject("b");
    Add(b, "b1");
    EXPECT_TRUE(journal->empty()) << "nothing wakes while the scene is still being built";
  });
  world.LoadSceneNow("s");
  // Awake and OnEnable come as a pair for each behaviour before the next one wakes: a2 is not yet
  // awake when a1 is enabled. Loading runs no Start.
  EXPECT_EQ(*journal, (Journal{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b1.Awake",
                               "b1.OnEnable"}));
  journal->clear();
  world.Step();
  // Within a frame the order is by phase: every Start precedes the first Update, and every Update
  // the first LateUpdate. Inside a phase it is the order of creation.
  EXPECT_EQ(*journal, (Journal{"a1.Start", "a2.Start", "b1.Start", "a1.Update", "a2.Update",
                               "b1.Update", "a1.LateUpdate", "a2.LateUpdate", "b1.LateUpdate"}));
}

// A behaviour that runs a routine and an Invoke so the frame phases can be seen in order.
class Phases : public Behaviour {
 public:
  std::shared_ptr<Journal> journal;
  explicit Phases(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
  void Start() override {
    // Even with a delay of 0 the call does not happen inside Start; it is expected after this
    // frame's Update and before its LateUpdate.
    Invoke("Ping", 0);
    StartCoroutine(Loop());
  }
  void Update() override { journal->push_back("Update"); }
  void LateUpdate() override { journal->push_back("LateUpdate"); }
  void Ping() { journal->push_back("Invoke"); }
  Routine Loop() {
    journal->push_back("routine begins");  // runs synchronously inside Start
    // Suspends here and hands control back to Start. The rest runs in the second frame, after
    // Update and before LateUpdate.
    co_await next_frame();
    journal->push_back("routine");
  }
  // The name has to match the string that Start passes to Invoke.
  static void Register(Ops<Phases>& ops) { ops.add("Ping", &Phases::Ping); }
};

TEST_F(LifecycleTest, FramePhasesRunInOrder) {
  world.CreateObject("p").AddComponent<Phases>(journal);
  world.Step();
  world.Step();
  EXPECT_EQ(*journal, (Journal{"routine begins", "Update", "Invoke", "LateUpdate", "Update",
                               "routine", "LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndStartsOnlyWhileActive) {
  auto& o = world.CreateObject("o");
  // Switched off before the recorder is added, since on an active object it would wake straight
  // away.
  o.SetActive(false);
  auto& r = Add(o, "r");
  world.StepFrames(2);
  EXPECT_TRUE(journal->empty());
  // Awake and OnEnable run inside this call, before any frame; Start is left to the next Step.
  o.SetActive(true);
  EXPECT_EQ(*journal, (Journal{"r.Awake", "r.OnEnable"}));
  world.Step();
  EXPECT_EQ(Only(*journal, "r.Start").size(), 1u);
  o.SetActive(false);
  o.SetActive(true);
  world.Step();
  EXPECT_EQ(Only(*journal, "r.Awake").size(), 1u) << "Awake runs once";
  EXPECT_EQ(Only(*journal, "r.Start").size(), 1u) << "Start runs once";
  // One from the first activation and one from the second. Only OnEnable and OnDisable repeat;
  // Awake and Start stay at one.
  EXPECT_EQ(Only(*journal, "r.OnEnable").size(), 2u);
  EXPECT_EQ(Only(*journal, "r.OnDisable").size(), 1u);
  EXPECT_TRUE(r.started());
}

TEST_F(LifecycleTest, ParentActivationReachesChildrenAndActiveInHierarchyFollowsAncestors) {
  auto& parent = world.CreateObject("parent");
  auto& child = world.CreateObject("child", &parent);
  Add(child, "c");
  parent.SetActive(false);
  // The child's own flag is untouched by its parent. Only the combined state changes, and that is
  // what drives OnEnable and OnDisable.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_EQ(journal->back(), "c.OnDisable");
  parent.SetActive(true);
  EXPECT_TRUE(child.activeInHierarchy());
  EXPECT_EQ(journal->back(), "c.OnEnable");
}

// Activates another object from inside its own OnEnable, which nests one activation in the waking
// of a scene.
class Shower : public Behaviour {
 public:
  ObjectRef target;
  void OnEnable() override {
    if (auto* t = target.get()) t->SetActive(true);
  }
};

TEST_F(LifecycleTest, AnObjectActivatedWhileItsSceneWakesIsEnabledOnce) {
  world.RegisterScene("s", 0, [&](World& w) {
    auto& starter = w.CreateObject("starter");
    auto& player = w.CreateObject("player");
    player.SetActive(false);
    Add(player, "p");
    // Setting target after AddComponent works because nothing wakes until the scene is built. On a
    // live object OnEnable would already have run with an empty target.
    starter.AddComponent<Shower>().target = player.ref();
  });
  world.LoadSceneNow("s");
  // The player can be reached twice, by the starter's SetActive and by the scene's own waking
  // pass, which finds it active by then. It must still wake and be enabled once.
  EXPECT_EQ(*journal, (Journal{"p.Awake", "p.OnEnable"}));
}

class Spawner : public Behaviour {
 public:
  std::shared_ptr<Journal> journal;
  bool spawned = false;
  explicit Spawner(std::shared_ptr<Journal> j) : journal(std::move(j)) {}
  void Update() override {
    if (spawned) return;
    spawned = true;
    world().CreateObject("late").AddComponent<Recorder>(journal, "late");
  }
};

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateFirstUpdatesNextFrame) {
  world.CreateObject("s").AddComponent<Spawner>(journal);
  world.Step();
  // The new recorder wakes within the Update that creates it but gets neither Start nor LateUpdate
  // in that frame; its first full frame is the next one.
  EXPECT_EQ(*journal, (Journal{"late.Awake", "late.OnEnable"}));
  journal->clear();
  world.Step();
  EXPECT_EQ(*journal, (Journal{"late.Start", "late.Update", "late.LateUpdate"}));
}

class Killer : public Behaviour {
 public:
  ObjectRef victim;
  bool victim_seen_empty = false;
  void Update() override {
    if (GameObject* v = victim.get()) {
      world().Destroy(v);
      // Read right after Destroy in the same Update, so it records that the handle empties at once
      // and not at the end of the frame.
      victim_seen_empty = !victim;
    }
  }
};

TEST_F(LifecycleTest, ObjectDestroyedDuringWalkIsSkippedAndItsHandlesReadEmptyAtOnce) {
  // Created before the victim so that its Update comes first. The other way round, the victim
  // would have updated before it was destroyed.
  auto& killer_obj = world.CreateObject("killer");
  auto& killer = killer_obj.AddComponent<Killer>();
  auto& victim = world.CreateObject("victim");
  auto& child = world.CreateObject("child", &victim);
  Add(victim, "v");
  Ref<Recorder> child_rec = &Add(child, "c");
  killer.victim = victim.ref();
  ObjectRef child_ref = child.ref();
  journal->clear();
  world.Step();
  EXPECT_TRUE(killer.victim_seen_empty);
  EXPECT_FALSE(child_ref) << "children go with their parent";
  EXPECT_FALSE(child_rec);
  EXPECT_EQ(Only(*journal, "v.Update").size(), 0u) << "destroyed before its turn in the walk";
  EXPECT_EQ(Only(*journal, "v.OnDestroy").size(), 1u);
  EXPECT_EQ(Only(*journal, "c.OnDestroy").size(), 1u);
  // Of the three objects only the killer is left, as the child went with the victim.
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(LifecycleTest, HandlesAreGenerationalSoAReusedSlotDoesNotResurrectAnOldHandle) {
  auto& a = world.CreateObject("a");
  ObjectHandle old = a.handle();
  world.Destroy(&a);
  world.Step();
  auto& b = world.CreateObject("b");
  // The premise of the test: the new object must really sit in the old slot, or the old handle
  // reading null would prove nothing about reuse.
  EXPECT_EQ(b.handle().index, old.index);
  EXPECT_EQ(world.Get(old), nullptr);
  EXPECT_EQ(world.Get(b.handle()), &b);
}

TEST_F(LifecycleTest, DestroyingOneBehaviourLeavesTheObjectAndEmptiesItsReferencesAtFrameEnd) {
  auto& o = world.CreateObject("o");
  Ref<Recorder> gone = &Add(o, "gone");
  Ref<Recorder> kept = &Add(o, "kept");
  world.Step();
  world.Destroy(gone.get());
  EXPECT_TRUE(gone) << "a behaviour lives to the end of the frame, as in the editor";
  journal->clear();
  // The destroyed behaviour still gets this frame's Update and LateUpdate, then OnDisable and
  // OnDestroy.
  world.Step();
  EXPECT_FALSE(gone);
  EXPECT_TRUE(kept);
  EXPECT_EQ(o.behaviours().size(), 1u);
  EXPECT_EQ(Only(*journal, "gone."), (Journal{"gone.Update", "gone.LateUpdate", "gone.OnDisable", "gone.OnDestroy"}));
  journal->clear();
  world.Step();
  EXPECT_TRUE(Only(*journal, "gone.").empty());
}

TEST_F(LifecycleTest, DisablingABehaviourStopsItsUpdateAndCallsOnDisable) {
  auto& r = Add(world.CreateObject("o"), "r");
  // Gets Start out of the way, so that the journal after re-enabling holds only OnEnable and the
  // frame's updates.
  world.Step();
  r.set_enabled(false);
  journal->clear();
  world.Step();
  EXPECT_TRUE(journal->empty());
  r.set_enabled(true);
  world.Step();
  EXPECT_EQ(*journal, (Journal{"r.OnEnable", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, TemplateCopiesRunTheRecipePlaceTheCopyAndWakeIt) {
  // The recipe runs on a fresh root and nothing wakes until it returns, so children and behaviours
  // can be added in any order.
  Template enemy{"enemy", [&](GameObject& root) {
                   auto& gun = root.world().CreateObject("gun", &root);
                   gun.transform().set_localPosition({0, 1, 0});
                   root.AddComponent<Recorder>(journal, "e");
                   EXPECT_TRUE(journal->empty());
                 }};
  auto& copy = world.Instantiate(enemy, {5, 0, 0}, Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(*journal, (Journal{"e.Awake", "e.OnEnable"}));
  // The gun is 1 up its parent's y axis. A turn about y leaves that offset alone, so moving the
  // copy to (5, 0, 0) puts the gun at (5, 1, 0).
  Vector3 gun = copy.FindChild("gun")->transform().position();
  EXPECT_NEAR(gun.x, 5, 1e-5);
  EXPECT_NEAR(gun.y, 1, 1e-5);
}

}  // namespace
}  // namespace ws::test
