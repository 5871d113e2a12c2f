// The level-end side of scene "1" as the level scene builds it: every reference of the
// interface's level-end side set, every button bound, gift panels where the rewards say.
#include <gtest/gtest.h>

#include <algorithm>

#include "hud/InGameGUI.h"
#include "hud/RewardContent.h"
#include "level/GameManager.h"
#include "level/game_starter.h"
#include "platform/Binding.h"
#include "platform/ui/Widgets.h"
#include "scenes/LevelEndScreens.h"
#include "scenes/Scenes.h"

namespace ws::test {
namespace {

// The level number is set before the load because the scene is built for it. Returns null when no
// object carries the interface's tag, so callers check the result first.
InGameGUI* LoadLevel(World& world, int level) {
  RegisterScenes(world);
  GameManager::level_no = level;
  world.LoadSceneNow("1");
  GameObject* o = world.FindWithTag("ingamegui");
  return o ? o->GetComponent<InGameGUI>() : nullptr;
}

// Every button under `o`, active or not, with a binding that did not resolve.
void UnboundButtons(GameObject& o, std::vector<std::string>& out, const std::string& path) {
  if (auto* b = o.GetComponent<Button>()) {
    // Listeners added in code count as a binding as well. A button whose only binding is broken is
    // listed under that binding's name and not a second time as doing nothing.
    bool any = b->onClick.listenerCount() > 0;
    for (auto& binding : b->onClick.persistent) {
      any = true;
      if (!binding.valid()) out.push_back(path + ": " + binding.name());
    }
    if (!any) out.push_back(path + ": does nothing");
  }
  // Goes down through every child without asking whether it is active, as the screens are hidden
  // at this point. The path grows by one name per level, so a report tells where the button sits.
  for (size_t i = 0; i < o.childCount(); ++i) UnboundButtons(*o.child(i), out, path + "/" + o.child(i)->name);
}

TEST(LevelEndScreens, TheInterfaceReachesEveryScreenAndEveryButtonDoesSomething) {
  World world;
  InGameGUI* gui = LoadLevel(world, 4);
  ASSERT_NE(gui, nullptr);
  for (const ObjectRef* r :
       {&gui->Weapons, &gui->level_success_panel, &gui->level_fail_panel, &gui->ArmourUpgradedPanel,
        &gui->InGameCanvas, &gui->want_to_rate, &gui->rate_us_panel, &gui->share_us_panel, &gui->share_added_coins,
        &gui->doubled_panel, &gui->reward_panel, &gui->not_enough_panel, &gui->loading_obj, &gui->store_panel})
    EXPECT_TRUE(r->get()) << "an empty level-end reference";
  // One sharer and one link table, so the console's paths to them are not ambiguous.
  int links_roots = 0;
  for (GameObject* root : world.Roots()) links_roots += root->name == "Links";
  EXPECT_EQ(links_roots, 1);
  EXPECT_TRUE(gui->StarterScript);
  EXPECT_TRUE(gui->game_end_total_coins);
  EXPECT_TRUE(gui->game_end_enimies_killed_count);
  EXPECT_TRUE(gui->double_coins_text);
  // The panels are inactive, yet their paths must still find them.
  EXPECT_EQ(world.Find(level_end::kSuccessPanel), gui->level_success_panel.get());
  EXPECT_EQ(world.Find(level_end::kFailPanel), gui->level_fail_panel.get());
  EXPECT_FALSE(gui->level_success_panel->activeSelf());
  EXPECT_FALSE(gui->level_fail_panel->activeSelf());

  // Gift panels stand where the rewards file has a gift, each of them hidden.
  const RewardContent rewards = LoadRewardContent();
  // The list is indexed by level number, slot 0 included, hence one more than the highest gift
  // level.
  ASSERT_EQ(gui->GiftWeaponPanel.size(), static_cast<size_t>(rewards.HighestGiftLevel()) + 1);
  for (size_t n = 0; n < gui->GiftWeaponPanel.size(); ++n) {
    GameObject* panel = gui->GiftWeaponPanel[n].get();
    // Checks both directions: a gift without a panel fails, and so does a panel without a gift.
    EXPECT_EQ(panel != nullptr, rewards.GiftOf(static_cast<int>(n)) != nullptr) << n;
    if (panel) { EXPECT_FALSE(panel->activeSelf()) << n; }
  }

  std::vector<std::string> unbound;
  GameObject* root = world.FindWithTag("ingamegui");
  for (const char* screen : {"LevelSuccessPanel", "LevelFailPanel", "NotEnoughPanel", "RewardPanel",
                             "ArmourUpgradedPanel", "GiftPanel4"})
    if (GameObject* s = root->FindChild(screen))
      UnboundButtons(*s, unbound, screen);
    else
      unbound.push_back(std::string(screen) + ": missing");
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(unbound.empty()) << unbound.front();
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0u);
}

TEST(LevelEndScreens, AGiftOfAWeaponTheGameDoesNotHaveIsReportedAndSkipped) {
  World world;
  // Set before the level loads, so the scene is built from these two gifts and not from the
  // shipped file.
  world.service<RewardContentSource>().Set(
      ParseRewardContent(R"({"gifts": [{"level": 2}, {"level": 40}]})", "rewards.json"));
  InGameGUI* gui = LoadLevel(world, 2);
  ASSERT_NE(gui, nullptr);
  // The highest gift level is 40, so slots 0 to 40 exist even though the last one stays empty.
  ASSERT_EQ(gui->GiftWeaponPanel.size(), 41u);
  EXPECT_TRUE(gui->GiftWeaponPanel[2]);
  EXPECT_FALSE(gui->GiftWeaponPanel[40]);
  EXPECT_EQ(world.log().Count(LogLevel::Error), 1u);
  const auto& log = world.log().entries();
  // The index in the message counts from zero, so gifts[1] is the second entry, the one for level
  // 40.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const LogEntry& e) {
    return e.level == LogLevel::Error && e.text.find("rewards.json: gifts[1].level: level 40 would give weapon 40") != std::string::npos;
  }));
}

}  // namespace
}  // namespace ws::test
