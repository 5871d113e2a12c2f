/*
 * Checks the player's health from waking to death, and who is told about it. The tests put damage,
 * heals and medic kits into FPSPlayer and mostly read the result from journals kept by listening
 * behaviours, which receive it as named messages. The camera and the announcer are found by their
 * tags, while the level and the health display are references set on the player. Where a setting
 * has to be in place when the player wakes, the objects are made between BeginBuild and EndBuild.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
    // The first row's 0 is never stored, so that case tests a missing key and not a saved zero.
    if (c.saved) world.prefs().SetFloat(kArmour, c.armour);
    world.BeginBuild();
    auto& p = world.CreateObject("Player").AddComponent<FPSPlayer>();
    // Set after AddComponent, yet in time: inside the build bracket the player does not read the
    // saved armour until EndBuild.
    p.armourKey = kArmour;
    world.EndBuild();
    EXPECT_EQ(p.hitPoints, c.hit_points) << c.name;
    EXPECT_EQ(p.maximumHitPoints, c.maximum) << c.name;
    // Far more than is missing, so the result shows the limit: twice the starting points, 242 for
    // an armour of 121.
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
  // 100 - 60 = 40; had the negative hit counted as a heal, this would be 70.
  EXPECT_EQ(player.hitPoints, 40);
  EXPECT_TRUE(outcome.calls->empty());
  player.ApplyDamage(40);
  EXPECT_TRUE(player.dead);
  EXPECT_EQ(player.hitPoints, 0);
  EXPECT_EQ(*outcome.calls, (std::vector<std::string>{"play_player_killed_sound", "CallGameFail"}));
  EXPECT_FALSE(walker.enabled());
  EXPECT_FALSE(gun.Fire());

  // Neither call has any effect on a dead player: no message is sent a second time and no hit
  // points come back.
  player.ApplyDamage(10);
  player.HealPlayer(50);
  EXPECT_EQ(outcome.calls->size(), 2u);
  EXPECT_EQ(player.hitPoints, 0);
}

// The sounds of a body under fire, as the camera and the announcer hear them.
class Ears : public Behaviour {
 public:
  // Each component starts with a journal of its own; a test can point two of them at the same one
  // to hear both sides in order.
  std::shared_ptr<std::vector<std::string>> heard = std::make_shared<std::vector<std::string>>();
  void heavy_fire() { heard->push_back("camera: heavy fire"); }
  void medic() { heard->push_back("camera: medic"); }
  void critical() { heard->push_back("announcer: heavy fire"); }
  // Binds message names to methods. The names play_under_heavy_fire and play_under_heavyfire
  // differ by one underscore but are separate messages: the camera gets the first at half health,
  // the announcer the second at a quarter.
  static void Register(Ops<Ears>& ops) {
    ops.add("play_under_heavy_fire", &Ears::heavy_fire)
        .add("play_medic_sound", &Ears::medic)
        .add("play_under_heavyfire", &Ears::critical);
  }
};

TEST(FPSPlayer, EachHealthMarkIsCalledOnTheBlowThatCrossesItAndAgainAfterAHeal) {
  World world;
  world.BeginBuild();
  auto& player = world.CreateObject("Player").AddComponent<FPSPlayer>();
  auto& cam = world.CreateObject("Camera");
  cam.set_tag("MainCamera");
  auto& ears = cam.AddComponent<Ears>();
  auto& voice = world.CreateObject("Announcer");
  voice.set_tag("interactive_sound");
  voice.AddComponent<Ears>().heard = ears.heard;
  world.EndBuild();
  world.Step();

  struct Blow {
    float damage;  // negative: a heal
    std::vector<std::string> heard;
  } blows[] = {
      {40, {}},                           // 60 left
      {10, {"camera: heavy fire"}},       // 50: half
      {5, {}},                            // 45
      {20, {"announcer: heavy fire"}},    // 25: a quarter
      {10, {}},                           // 15
      {-55, {}},                          // healed to 70
      {30, {"camera: heavy fire"}},       // 40: past half again
      {30, {"announcer: heavy fire"}},    // 10
  };
  // With 100 points at the start the marks lie at 50 and 25, and a mark counts as crossed when a
  // blow ends on it or below it after starting above. So 60 to 50 calls and 50 to 45 does not. The
  // heal from 15 to 70 goes back above both marks, which is why both are heard again.
  for (const Blow& b : blows) {
    SCOPED_TRACE(player.hitPoints);
    ears.heard->clear();
    if (b.damage > 0)
      player.ApplyDamage(b.damage);
    else
      player.HealPlayer(-b.damage);
    EXPECT_EQ(*ears.heard, b.heard);
  }
  // One blow from full health to nearly dead: the announcer's call, not both at once.
  ears.heard->clear();
  player.use_medic_kit();
  EXPECT_EQ(*ears.heard, std::vector<std::string>{"camera: medic"});
  player.HealPlayer(1000);
  ears.heard->clear();
  // Falls from the maximum of 200 to 1 and so passes both marks in one blow; only the lower one is
  // called.
  player.ApplyDamage(player.hitPoints - 1);
  EXPECT_EQ(*ears.heard, std::vector<std::string>{"announcer: heavy fire"});
  // The killing blow is the death's own sound.
  ears.heard->clear();
  // Ears registers no method for the death's sound, so the journal stays empty.
  player.ApplyDamage(100);
  EXPECT_TRUE(ears.heard->empty());
}

// The HUD's side of the health hook: the damage it is told, in order.
class HealthDisplay : public Behaviour {
 public:
  // Each entry is the whole distance from the waking health and not the latest change; it is
  // negative when the player has more than he woke with.
  std::vector<int> told;
  void health_changes(int damage) { told.push_back(damage); }
  static void Register(Ops<HealthDisplay>& ops) { ops.add("health_changes", &HealthDisplay::health_changes); }
};

TEST(FPSPlayer, TellsTheReadOutEveryChangeInHundredthsOfItsWakingHealth) {
  struct Case {
    const char* name;
    float armour;
    std::vector<int> told;  // after 30% damage, a 50% kit, 60% more damage, another kit
  };
  const Case cases[] = {{"plain armour", 100, {30, -20, 40, -10}}, {"upgraded armour", 150, {30, -20, 40, -10}}};
  for (const Case& c : cases) {
    World world;
    world.prefs().SetFloat(kArmour, c.armour);
    world.BeginBuild();
    auto& display = world.CreateObject("ingamegui").AddComponent<HealthDisplay>();
    auto& body = world.CreateObject("Player");
    auto& p = body.AddComponent<FPSPlayer>();
    p.armourKey = kArmour;
    p.healthDisplay = display.gameObject();
    world.EndBuild();
    // Nothing is sent on waking either: the list compared at the end holds just the four later
    // changes.
    EXPECT_EQ(p.DamageTaken(), 0) << c.name;
    // Traced for an armour of 150: 45 damage leaves 105, told as 30; the kit adds half of 150 to
    // make 180, told as -20; 90 damage leaves 90, told as 40; the second kit makes 165, told as
    // -10. An armour of 100 gives the same four numbers.
    p.ApplyDamage(0.3f * c.armour);
    body.SendMessage("use_medic_kit");
    p.ApplyDamage(0.6f * c.armour);
    body.SendMessage("use_medic_kit");
    EXPECT_EQ(display.told, c.told) << c.name;
  }
}

TEST(FPSPlayer, MedicKitNeverRaisesTheDeadAndStopsAtTheMaximum) {
  World world;
  auto& display = world.CreateObject("ingamegui").AddComponent<HealthDisplay>();
  auto& p = world.CreateObject("Player").AddComponent<FPSPlayer>();
  p.healthDisplay = display.gameObject();
  p.medicKitShare = 0.75f;
  // Each kit adds 75: 100 goes to 175, then to the limit of 200, and the third changes nothing but
  // is still told to the display.
  for (int i = 0; i < 3; ++i) p.use_medic_kit();
  EXPECT_EQ(p.hitPoints, 200);
  EXPECT_EQ(display.told.back(), -100);
  p.ApplyDamage(500);
  EXPECT_EQ(display.told.back(), 100);  // the last blow is shown before the death
  p.use_medic_kit();
  EXPECT_EQ(p.hitPoints, 0);
  // Three kits and one blow make four; the kit used after the death sends nothing.
  EXPECT_EQ(display.told.size(), 4u);
}

}  // namespace
}  // namespace ws::test
