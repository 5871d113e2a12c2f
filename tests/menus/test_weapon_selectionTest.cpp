/*
 * Checks a debug component that draws three buttons through DebugGui and logs the current weapon
 * when it starts. A press is only noted at first; the component acts on it when the next drawing
 * pass runs, either called directly or as part of a world step. The tests therefore alternate
 * presses and passes, look at the menu or the loaded scenes afterwards, and reach the same buttons
 * through the console.
 */
#include <gtest/gtest.h>

#include "app/Console.h"
#include "menus/ShopFixture.h"
#include "menus/game_data.h"
#include "menus/test_weapon_selection.h"
#include "menus/weapon_selection.h"
#include "platform/ui/DebugGui.h"
#include "startup/LogController.h"

namespace ws::test {
namespace {

TEST(test_weapon_selection, DrawsThreeButtonsThatOpenTheMenuOrSwitchScenes) {
  ShopWorld rig;
  std::vector<std::string> loaded;
  // The scene loaders only note their name, so the test can tell which scene was loaded without
  // building one.
  rig.world.RegisterScene("weapon_selection", 0, [&](World&) { loaded.push_back("weapon_selection"); });
  rig.world.RegisterScene("test_weapon_selection", 1, [&](World&) { loaded.push_back("test_weapon_selection"); });
  GameObject& menu = rig.world.CreateObject("WeaponSelection");
  menu.SetActive(false);
  auto& t = rig.world.CreateObject("Tester").AddComponent<test_weapon_selection>();
  t.weapon_sel_menu = menu;
  DebugGui& gui = rig.world.service<DebugGui>();

  gui.Pass();
  ASSERT_EQ(gui.drawn().size(), 3u);
  EXPECT_EQ(gui.drawn()[0].label, "select_weapon_selection");
  EXPECT_EQ(gui.drawn()[0].rect, (GuiRect{0, 0, 100, 100}));
  EXPECT_EQ(gui.drawn()[1].label, "load_prev scene");
  EXPECT_EQ(gui.drawn()[1].rect, (GuiRect{0, 150, 100, 100}));
  EXPECT_EQ(gui.drawn()[2].label, "next scene");
  EXPECT_EQ(gui.drawn()[2].rect, (GuiRect{0, 250, 100, 100}));

  // A button has to have been drawn by an earlier pass before it can be pressed, and the press
  // takes effect in the pass that follows.
  ASSERT_TRUE(gui.Press("select_weapon_selection"));
  gui.Pass();
  EXPECT_TRUE(menu.activeSelf());

  ASSERT_TRUE(gui.Press("next scene"));
  gui.Pass();
  // The pass only asks for the scene; the load is looked for after the world has stepped.
  rig.world.Step();
  EXPECT_EQ(loaded, std::vector<std::string>{"test_weapon_selection"});
}

TEST(test_weapon_selection, TheConsoleListsThePassesButtonsAndPressesOneForTheNextFrame) {
  ShopWorld rig;
  GameObject& menu = rig.world.CreateObject("WeaponSelection");
  menu.SetActive(false);
  auto& t = rig.world.CreateObject("Tester").AddComponent<test_weapon_selection>();
  t.weapon_sel_menu = menu;
  Console console(rig.world);
  EXPECT_EQ(console.Execute("gui"), "no debug buttons") << "no pass has run yet";
  rig.world.Step();
  EXPECT_EQ(console.Execute("gui"), "select_weapon_selection | load_prev scene | next scene");
  EXPECT_EQ(console.Execute("gui nothing"), "error: no debug button nothing");
  EXPECT_EQ(console.Execute("gui \"select_weapon_selection\""), "pressed select_weapon_selection");
  // Still hidden, because the console only queues the press and no pass has run since.
  EXPECT_FALSE(menu.activeSelf());
  rig.world.Step();
  EXPECT_TRUE(menu.activeSelf()) << "the frame's pass saw the press";
}

TEST(test_weapon_selection, DrawsNothingWhileTheSelectionFlagIsSet) {
  ShopWorld rig;
  rig.world.CreateObject("Tester").AddComponent<test_weapon_selection>();
  weapon_selection::is_weapon_selection = true;
  DebugGui& gui = rig.world.service<DebugGui>();
  gui.Pass();
  EXPECT_TRUE(gui.drawn().empty());
  // With nothing drawn there is no button to match, so the press is turned down.
  EXPECT_FALSE(gui.Press("next scene"));
}

TEST(test_weapon_selection, LogsTheSelectionAndItsLevelsWhenItStarts) {
  ShopWorld rig;
  LogController::can_show_logs = true;
  rig.world.prefs().SetInt("weapon_sel_1", 3);
  // The log takes the weapon number from the saves but the levels from game_data, so both are
  // filled before the component is created and the step starts it.
  game_data* data = game_data::Instance(rig.world);
  data->ist_clip_size = 2;
  data->ist_damage = 4;
  data->zoom = 5;
  rig.world.CreateObject("Tester").AddComponent<test_weapon_selection>();
  rig.world.Step();
  for (const char* line : {"Weapon no = 3", "clip size = 2", "damage = 4", "zoom = 5"})
    EXPECT_TRUE(rig.world.log().Contains(LogLevel::Debug, line)) << line;
}

}  // namespace
}  // namespace ws::test
