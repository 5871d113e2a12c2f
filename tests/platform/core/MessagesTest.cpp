/*
 * Checks how a named operation reaches behaviours, either by SendMessage on an object or by a
 * Binding that a widget fires. Recorder and Other count their calls, and the world's log shows
 * which failures are reported as errors. SendMessage looks for receivers at the moment of the
 * call, while a Binding settles its name when it is made and is then invoked as often as needed.
 * Buttons and sliders put their own conditions in front of those bindings.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/Binding.h"
#include "platform/ui/Widgets.h"

namespace ws::test {
namespace {

struct MessagesTest : ::testing::Test {
  World world;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  GameObject& obj = world.CreateObject("o");
};

class Other : public Behaviour {
 public:
  int hits = 0;
  void Hit() { ++hits; }
  static void Register(Ops<Other>& ops) { ops.add("Hit", &Other::Hit); }
};

TEST_F(MessagesTest, ReachesEveryBehaviourWithTheOperationInOrder) {
  auto& r = obj.AddComponent<Recorder>(journal, "r");
  auto& o = obj.AddComponent<Other>();
  obj.AddComponent<Recorder>(journal, "r2");
  // Adding the recorders may already have written lifecycle callbacks; clearing leaves only what
  // the message causes.
  journal->clear();
  obj.SendMessage("Hit");
  EXPECT_EQ(r.hits, 1);
  EXPECT_EQ(o.hits, 1);
  // Other writes no journal entries, so its call shows only in its counter, and the two recorders
  // must appear in the order they were added.
  EXPECT_EQ(*journal, (Journal{"r.Hit", "r2.Hit"}));
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0u);
}

TEST_F(MessagesTest, ReceiverRules) {
  struct Case {
    const char* name;
    bool active;
    const char* op;
    Arg arg;
    bool require;
    int hits;
    size_t errors;
  };
  const Case cases[] = {
      {"plain call", true, "Hit", {}, true, 1, 0},
      {"argument is ignored by a call without parameter", true, "Hit", Arg{3}, true, 1, 0},
      {"int argument", true, "Count", Arg{5}, true, 5, 0},
      {"wrong argument type", true, "Count", Arg{std::string("x")}, true, 0, 1},
      {"missing receiver, required", true, "Nope", {}, true, 0, 1},
      {"missing receiver, not required", true, "Nope", {}, false, 0, 0},
      {"inactive object receives nothing", false, "Hit", {}, false, 0, 0},
  };
  // A new world for each row starts both the hit counter and the error count at zero.
  for (const Case& c : cases) {
    World w;
    auto& o = w.CreateObject("o");
    auto& r = o.AddComponent<Recorder>(journal, "r");
    o.SetActive(c.active);
    o.SendMessage(c.op, c.arg, c.require);
    EXPECT_EQ(r.hits, c.hits) << c.name;
    EXPECT_EQ(w.log().Count(LogLevel::Error), c.errors) << c.name;
  }
}

TEST_F(MessagesTest, StringArgumentArrives) {
  auto& r = obj.AddComponent<Recorder>(journal, "r");
  obj.SendMessage("Say", Arg{std::string("1")});
  EXPECT_EQ(r.last_text, "1");
}

TEST_F(MessagesTest, BindingResolvesItsNameWhenMadeAndSkipsAGoneTarget) {
  auto& r = obj.AddComponent<Recorder>(journal, "r");
  // Count adds its argument, so the 2 stored here shows up as two hits after a single Invoke.
  Binding good = Binding::Make(r, "Count", Arg{2});
  Binding bad = Binding::Make(r, "Missing");
  EXPECT_TRUE(good.valid());
  EXPECT_FALSE(bad.valid());
  EXPECT_TRUE(world.log().Contains(LogLevel::Error,
                                   std::string("Binding: ") + r.typeName() + " on o has no operation named Missing"));
  good.Invoke();
  bad.Invoke();
  EXPECT_EQ(r.hits, 2);
  // The binding is tried once right after Destroy and once after a full frame, because destruction
  // may be finished only by the step.
  world.Destroy(&obj);
  good.Invoke();  // must not touch the destroyed behaviour
  world.Step();
  good.Invoke();
}

TEST_F(MessagesTest, ButtonRunsPersistentBindingsThenListenersOnlyWhenPressable) {
  auto& r = obj.AddComponent<Recorder>(journal, "r");
  auto& button = obj.AddComponent<Button>();
  button.onClick.persistent.push_back(Binding::Make(r, "Hit"));
  int listener = 0;
  button.onClick.AddListener([&] { ++listener; });
  EXPECT_TRUE(button.Press());
  button.interactable = false;
  EXPECT_FALSE(button.Press());
  // Restoring this first means the next press can be refused only because the object is inactive.
  button.interactable = true;
  obj.SetActive(false);
  EXPECT_FALSE(button.Press());
  EXPECT_EQ(r.hits, 1);
  EXPECT_EQ(listener, 1);
  button.onClick.RemoveAllListeners();
  EXPECT_EQ(button.onClick.listenerCount(), 0u);
  EXPECT_EQ(button.onClick.persistent.size(), 1u);
}

TEST_F(MessagesTest, SliderClampsAndPassesItsValueToDynamicBindings) {
  auto& r = obj.AddComponent<Recorder>(journal, "r");
  auto& slider = obj.AddComponent<Slider>();
  slider.minValue = 0;
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  // A dynamic binding passes the slider's value instead of a stored argument. That value is a
  // float even with wholeNumbers set, so both changes, to 3 and to 10, end in a logged error and
  // Count never runs.
  slider.onValueChanged.persistent.push_back(Binding::Dynamic(r, "Count"));
  slider.set_value(3.4f);
  EXPECT_EQ(slider.value(), 3.0f);
  slider.set_value(99);
  EXPECT_EQ(slider.value(), 10.0f);
  EXPECT_EQ(r.hits, 0) << "a float value does not fit an int operation";
  EXPECT_EQ(world.log().Count(LogLevel::Error), 2u);
}

}  // namespace
}  // namespace ws::test
