/*
 * Checks how simulated presses reach buttons that components draw through DebugGui. A pass runs
 * the registered drawing callbacks and leaves a list of drawn labels; Press is accepted only for a
 * label in that list, and the following pass reports it to the button. The tests run passes
 * directly or through World::Step.
 */
#include <gtest/gtest.h>

#include "platform/World.h"
#include "platform/ui/DebugGui.h"

namespace ws::test {
namespace {

// Draws one button and counts the passes on which it read as pressed.
class OneButton : public Behaviour {
 public:
  std::string label = "go";
  int pressed = 0;
  void OnEnable() override {
    // Button's result adds 0 or 1. The callback captures this, so OnDisable has to remove it
    // before the component goes away.
    world().service<DebugGui>().Add(*this, [this](DebugGui& g) { pressed += g.Button({1, 2, 3, 4}, label); });
  }
  void OnDisable() override { world().service<DebugGui>().Remove(*this); }
};

TEST(DebugGui, APressCountsForTheNextPassOnlyAndOnlyForADrawnLabel) {
  World world;
  auto& b = world.CreateObject("B").AddComponent<OneButton>();
  DebugGui& gui = world.service<DebugGui>();
  EXPECT_FALSE(gui.Press("go")) << "nothing drawn yet";
  gui.Pass();
  ASSERT_EQ(gui.drawn().size(), 1u);
  EXPECT_EQ(gui.drawn()[0].label, "go");
  EXPECT_EQ(gui.drawn()[0].rect, (GuiRect{1, 2, 3, 4}));
  EXPECT_EQ(b.pressed, 0);
  // A refused press must leave nothing behind, as the count after the next pass is exactly 1.
  EXPECT_FALSE(gui.Press("stop"));
  EXPECT_TRUE(gui.Press("go"));
  gui.Pass();
  EXPECT_EQ(b.pressed, 1);
  gui.Pass();
  EXPECT_EQ(b.pressed, 1) << "a press is used up by the pass that sees it";
}

TEST(DebugGui, EveryFrameEndsWithAPassOnceSomethingDraws) {
  World world;
  auto& b = world.CreateObject("B").AddComponent<OneButton>();
  world.Step();
  DebugGui& gui = world.service<DebugGui>();
  ASSERT_EQ(gui.drawn().size(), 1u);
  ASSERT_TRUE(gui.Press("go"));
  // The first step drew the button so that it could be pressed; this one delivers the press.
  world.Step();
  EXPECT_EQ(b.pressed, 1);
}

TEST(DebugGui, OnlyEnabledLiveDrawersTakePart) {
  World world;
  GameObject& o = world.CreateObject("B");
  auto& b = o.AddComponent<OneButton>();
  DebugGui& gui = world.service<DebugGui>();
  o.SetActive(false);
  gui.Pass();
  EXPECT_TRUE(gui.drawn().empty());
  // Enabling again registers the drawer a second time, and a count of 1 shows that the earlier
  // registration is gone.
  o.SetActive(true);
  gui.Pass();
  EXPECT_EQ(gui.drawn().size(), 1u);
  ASSERT_TRUE(gui.Press("go"));
  world.Destroy(&o);
  world.Step();
  gui.Pass();
  EXPECT_TRUE(gui.drawn().empty()) << "a destroyed drawer is dropped";
  (void)b;
}

}  // namespace
}  // namespace ws::test
