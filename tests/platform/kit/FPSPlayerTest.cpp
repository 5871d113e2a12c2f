#include <gtest/gtest.h>

#include "KitFixture.h"
#include "platform/SettingsStore.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/FPSWalker.h"
#include "platform/kit/WeaponSwitcher.h"

namespace ws::test {
namespace {

constexpr const char* kArmour = "PlayerArmour";

TEST(FPSPlayer, HitPointsComeFromTheSavedArmourAndMayDoubleAtMost) {
  struct Case {
    const char* name;
    bool saved;
    float armour;
    float hit_points, maximum;
  };
  const Case cases[] = {{"never saved", false, 0, 100, 200}, {"upgraded armour", true, 121, 121, 242}};
  for (const Case& c : cases) {
    World world;
    if (c.saved) world.prefs().SetFloat(kArmour, c.armour);
    world.BeginBuild();
    auto& p = world.CreateObject("Player").AddComponent<FPSPlayer>();
    p.armourKey = kArmour;
    world.EndBuild();
    EXPECT_EQ(p.hitPoints, c.hit_points) << c.name;
    EXPECT_EQ(p.maximumHitPoints, c.maximum) << c.name;
    p.HealPlayer(1000);
    EXPECT_EQ(p.hitPoints, c.maximum) << c.name;
  }
}

TEST(FPSPlayer, DeathStopsThePlayerThenTellsTheCameraAndTheLevelOnce) {
  World world;
  world.BeginBuild();
  auto& level = world.CreateObject("ingamegui");
  auto& outcome = level.AddComponent<HookReceiver>();
  auto& body = world.CreateObject("Player");
  auto& player = body.AddComponent<FPSPlayer>();
  auto& walker = body.AddComponent<FPSWalker>();
  player.gameManager = level;
  auto& cam = world.CreateObject("Camera", &body);
  cam.set_tag("MainCamera");
  auto& ears = cam.AddComponent<HookReceiver>();
  ears.calls = outcome.calls;  // one journal, so the order shows
  auto& switcher = cam.AddComponent<WeaponSwitcher>();
  auto& gun = world.CreateObject("Gun", &cam).AddComponent<Weapon>();
  gun.owned = true;
  switcher.weapons = {gun};
  world.EndBuild();
  world.Step();

  player.ApplyDamage(60);
  player.ApplyDamage(-30);  // a negative hit does not heal
  EXPECT_EQ(player.hitPoints, 40);
  EXPECT_TRUE(outcome.calls->empty());
  player.ApplyDamage(40);
  EXPECT_TRUE(player.dead);
  EXPECT_EQ(player.hitPoints, 0);
  EXPECT_EQ(*outcome.calls, (std::vector<std::string>{"play_player_killed_sound", "CallGameFail"}));
  EXPECT_FALSE(walker.enabled());
  EXPECT_FALSE(gun.Fire());

  player.ApplyDamage(10);
  player.HealPlayer(50);
  EXPECT_EQ(outcome.calls->size(), 2u);
  EXPECT_EQ(player.hitPoints, 0);
}

}  // namespace
}  // namespace ws::test
