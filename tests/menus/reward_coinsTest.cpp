/*
 * Checks that opening the reward panel hides the menu panels then shown, and that ok_pressed
 * closes it and brings back one of them.
 */
#include <gtest/gtest.h>

#include "MenuRig.h"
#include "menus/reward_coins.h"

namespace ws::test {
namespace {

TEST(reward_coins, HidesTheShownMenuPanelsAndOkBringsBackTheLastOfThem) {
  // If several panels were shown, the later in the order main, settings, level selection,
  // characters wins: {0, 1} brings back 1, the settings, and leaves main hidden.
  struct Case {
    std::vector<int> shown;  // of main, settings, level selection, characters
    int back;                // -1: none
  };
  const Case cases[] = {{{0}, 0}, {{2}, 2}, {{0, 1}, 1}, {{1, 3}, 3}, {{}, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.back);
    World world;
    Listener& camera = ListeningObject(world, "Main Camera", "MainCamera");
    GameObject& ads = world.CreateObject("Ads");
    ads.set_tag("ads_obj");
    std::vector<GameObject*> panels;
    for (int i = 0; i < 4; ++i) {
      panels.push_back(&world.CreateObject("Panel"));
      panels.back()->SetActive(std::find(c.shown.begin(), c.shown.end(), i) != c.shown.end());
    }
    world.BeginBuild();
    GameObject& reward = world.CreateObject("RewardPanel");
    reward.SetActive(false);
    auto& r = reward.AddComponent<reward_coins>();
    r.main_menu_panel = *panels[0];
    r.setting_menu_panel = *panels[1];
    r.level_selection_panel = *panels[2];
    r.character_Selection = *panels[3];
    world.EndBuild();

    // Activation finds the ads object and hides the panels, so the panel fields have to be filled
    // before this.
    reward.SetActive(true);
    EXPECT_EQ(r.ads_obj.get(), &ads);
    for (auto* p : panels) EXPECT_FALSE(p->activeSelf());
    r.ok_pressed();
    EXPECT_FALSE(reward.activeSelf());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(panels[i]->activeSelf(), i == c.back) << i;
    EXPECT_EQ(camera.heard, std::vector<std::string>{"Click"});
  }
}

}  // namespace
}  // namespace ws::test
