/*
 * Runs the level start through its two stages: coming up frozen behind the start panel, and play
 * once start_the_game is called. StarterRig adds the controls, tutorial panels and guns to the
 * level rig and leaves the start component enabled. Waking the rig already places the player,
 * spawns the first wave and settles which guns are owned, so saved keys and queued random numbers
 * must be set before Wake. The saved tutorial keys then decide where the player stands and which
 * controls appear.
 */
#include <gtest/gtest.h>

#include <map>

#include "LevelFixture.h"
#include "platform/kit/Weapon.h"
#include "platform/TraceJson.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

// Everything the level start reaches: the controls and tutorial panels by their field names.
struct StarterRig : LevelRig {
  GameObject* canvas = nullptr;
  GameObject* start_panel = nullptr;
  GameObject* first_person = nullptr;
  // The map is ordered by name, which is what makes the result of Shown sorted and comparable with
  // plain lists.
  std::map<std::string, GameObject*> ui;
  std::vector<Weapon*> guns;
  std::vector<nlohmann::ordered_json> trace;
  JsonTraceSink sink{[this](const nlohmann::ordered_json& e) { trace.push_back(e); }};

  explicit StarterRig(int level = 1, int gun_count = 1)
      : LevelRig({{10, 0, 0}, {20, 0, 0}, {0, 0, 30}}, Table({2, 1}), 5, 0, true, level) {
    // Attached before Wake, because the level_started event is written while the scene comes up.
    world.traceSink = &sink;
    canvas = &world.CreateObject("GamePlayCanvas");
    gui->GamePlayCanvas = *canvas;
    start_panel = &world.CreateObject("StartPanel");
    start_panel->SetActive(false);  // the level start shows it
    starter->start_panel = *start_panel;
    first_person = &world.CreateObject("FirstPersonRig", player);
    starter->FirstPersonRig = *first_person;
    auto& spot = world.CreateObject("FirstLevelPos");
    spot.transform().set_position({1, 0, 2});
    spot.transform().set_eulerAngles({0, 45, 0});
    starter->FirstLevelPos = spot;
    auto& enemy_spot = world.CreateObject("EnemyFirstLevelPos");
    enemy_spot.transform().set_position({1, 0, 14});
    waves->FirstLevelPos = enemy_spot;
    // As in the level scene: the tutorial contents sit in the shared frame, the two hints
    // in the first tutorial's contents.
    for (auto [name, field] : Fields()) {
      GameObject* parent = canvas;
      // Fields lists TutorialMian before its contents and TutFirstLevel before the two hints. The
      // order matters: looking up a name not yet created would insert a null pointer, and the
      // panel would get no parent from it.
      if (name == "TutFirstLevel" || name == "TutSecondLevel") parent = ui["TutorialMian"];
      if (name == "JoyStickPanel" || name == "FirePanel") parent = ui["TutFirstLevel"];
      ui[name] = &world.CreateObject(name, parent);
      starter->*field = *ui[name];
    }
    for (int i = 0; i < gun_count; ++i) {
      guns.push_back(&world.CreateObject("Gun" + std::to_string(i), first_person).AddComponent<Weapon>());
      // A gun's place in this list is the number its saved keys use.
      starter->WeaponsAvailable.push_back(guns.back());
    }
  }

  static std::vector<std::pair<std::string, ObjectRef game_starter::*>> Fields() {
    return {{"FireButton", &game_starter::FireButton},       {"JoyStick", &game_starter::JoyStick},
            {"WeaponSwitchButton", &game_starter::WeaponSwitchButton},
            {"PauseButton", &game_starter::PauseButton},     {"ZoomButton", &game_starter::ZoomButton},
            {"JumpButton", &game_starter::JumpButton},       {"CrouchButton", &game_starter::CrouchButton},
            {"TutorialMian", &game_starter::TutorialMian},   {"TutFirstLevel", &game_starter::TutFirstLevel},
            {"TutSecondLevel", &game_starter::TutSecondLevel}, {"JoyStickPanel", &game_starter::JoyStickPanel},
            {"FirePanel", &game_starter::FirePanel}};
  }

  // The names of the controls and panels on screen (their canvas aside), sorted.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (auto& [name, o] : ui) {
      bool on = o->activeSelf();
      // An object counts as shown if it and its parents below the canvas are active. The canvas is
      // left out, as the level start switches it on and off by itself.
      for (GameObject* p = o->parent(); on && p && p != canvas; p = p->parent()) on = p->activeSelf();
      if (on) out.push_back(name);
    }
    return out;
  }
  const nlohmann::ordered_json& Event(const std::string& name) const {
    // Static, so the reference returned when no event matches stays valid after the call.
    static const nlohmann::ordered_json none;
    for (auto& e : trace)
      if (e["event"] == name) return e;
    return none;
  }
  int Interstitials() const {
    int n = 0;
    for (auto& e : trace)
      if (e["event"] == "interstitial_requested" && e["occasion"] == "LevelStartInterstitial" &&
          e["date_check"] == true)
        ++n;
    return n;
  }
};

// In name order, to match Shown, and without the tutorial panels.
const std::vector<std::string> kAllControls = {"CrouchButton", "FireButton", "JoyStick", "JumpButton",
                                               "PauseButton", "WeaponSwitchButton", "ZoomButton"};

TEST(game_starter, FirstRunStandsAtTheTutorialSpotFrozenUntilStart) {
  StarterRig rig;
  rig.Wake();
  EXPECT_EQ(Pos(rig.player), (Vector3{1, 0, 2}));
  EXPECT_NEAR(rig.player->transform().eulerAngles().y, 45, 1e-3);
  ASSERT_EQ(rig.waves->EnemySpawned.size(), 1u);
  EXPECT_EQ(Pos(rig.waves->EnemySpawned[0].get()), (Vector3{1, 0, 14}));
  EXPECT_EQ(rig.world.timeScale(), 0);
  EXPECT_FALSE(rig.canvas->activeSelf());
  EXPECT_TRUE(rig.start_panel->activeSelf());
  // The tutorial spot is not one of the spawn points, so the event carries -1 in place of an
  // index.
  EXPECT_EQ(rig.Event("level_started")["start_point"], -1);

  rig.world.StepFrames(30);
  EXPECT_FALSE(rig.first_person->activeSelf());
  // Thirty frames pass, but at time scale 0 the game clock does not move.
  EXPECT_EQ(rig.world.time(), 0);
  EXPECT_FALSE(rig.Mind(0)->attackPermission);
  // The tutorial counts as seen from the press of start, not from loading the level, so leaving at
  // the panel keeps it due.
  EXPECT_FALSE(rig.world.prefs().HasKey(keys::kTutFirstLevel));
}

TEST(game_starter, StartShowsTheControlsOfTheTutorialThatIsDue) {
  struct Case {
    const char* name;
    bool first_seen, second_seen;
    std::vector<std::string> shown;  // after start, every control having been shown by the scene
  };
  // The rig creates every control and panel active. A due tutorial therefore works by hiding the
  // rest, and with both tutorials seen all twelve names stay as the scene had them.
  const Case cases[] = {
      {"first run: move-and-shoot tutorial", false, false,
       {"FireButton", "JoyStick", "JoyStickPanel", "TutFirstLevel", "TutorialMian"}},
      {"second level: only the weapon switch", true, false, {"TutSecondLevel", "TutorialMian", "WeaponSwitchButton"}},
      {"later levels: every control, no tutorial", true, true,
       {"CrouchButton", "FireButton", "FirePanel", "JoyStick", "JoyStickPanel", "JumpButton", "PauseButton",
        "TutFirstLevel", "TutSecondLevel", "TutorialMian", "WeaponSwitchButton", "ZoomButton"}},
  };
  for (const Case& c : cases) {
    StarterRig rig;
    if (c.first_seen) rig.world.prefs().SetInt(keys::kTutFirstLevel, 1);
    if (c.second_seen) rig.world.prefs().SetInt(keys::kTutSecondLevel, 1);
    rig.Wake();
    rig.world.Step();
    rig.starter->start_the_game();
    EXPECT_EQ(rig.Shown(), c.shown) << c.name;
    EXPECT_EQ(rig.world.timeScale(), 1) << c.name;
    EXPECT_TRUE(rig.canvas->activeSelf()) << c.name;
    EXPECT_FALSE(rig.start_panel->activeSelf()) << c.name;
    EXPECT_TRUE(rig.first_person->activeSelf()) << c.name;
    EXPECT_TRUE(rig.Mind(0)->attackPermission) << c.name;
    // A held wave is not in the total; its soldiers are counted when start releases them.
    EXPECT_EQ(rig.waves->TotalEnemiesSpawned, static_cast<int>(rig.waves->EnemySpawned.size())) << c.name;
    EXPECT_EQ(rig.world.prefs().GetInt(keys::kTutFirstLevel, 0), 1) << c.name;
    // Start does not record the second tutorial; that is left to the weapon switch.
    EXPECT_EQ(rig.world.prefs().HasKey(keys::kTutSecondLevel), c.second_seen) << c.name;
  }
}

TEST(game_starter, FireButtonKeepsTheSceneStateUntilTheTutorialEnemyFindsThePlayerOnce) {
  StarterRig rig;
  // Hidden by the scene before Wake, to show that the start leaves the button as it found it.
  rig.ui["FireButton"]->SetActive(false);
  rig.Wake();
  rig.world.Step();
  rig.starter->start_the_game();
  rig.world.StepFrames(3);
  EXPECT_FALSE(rig.ui["FireButton"]->activeSelf());
  EXPECT_TRUE(rig.ui["JoyStickPanel"]->activeSelf());

  // Set by hand in place of the soldier's own search; the next step must swap the move hint for
  // the fire hint and bring up the button.
  rig.Mind(0)->hasFoundPlayer = true;
  rig.world.Step();
  EXPECT_FALSE(rig.ui["JoyStickPanel"]->activeSelf());
  EXPECT_TRUE(rig.ui["FirePanel"]->activeSelf());
  EXPECT_TRUE(rig.ui["FireButton"]->activeSelf());

  rig.ui["FirePanel"]->SetActive(false);  // the hint is dismissed; it must not come back
  rig.world.StepFrames(3);
  EXPECT_FALSE(rig.ui["FirePanel"]->activeSelf());
}

TEST(game_starter, WeaponSwitchEndsTheSecondTutorialForGood) {
  StarterRig rig;
  rig.world.prefs().SetInt(keys::kTutFirstLevel, 1);
  rig.Wake();
  rig.world.Step();
  rig.starter->start_the_game();
  rig.starter->WeaponSitched();
  EXPECT_EQ(rig.Shown(), kAllControls);
  EXPECT_FALSE(rig.ui["TutorialMian"]->activeSelf());
  EXPECT_EQ(rig.world.prefs().GetInt(keys::kTutSecondLevel, 0), 1);

  // Hidden by hand, so a second run of the switch would give itself away by showing it again.
  rig.ui["PauseButton"]->SetActive(false);
  rig.starter->WeaponSitched();  // the tutorial is over: the control does nothing more
  EXPECT_FALSE(rig.ui["PauseButton"]->activeSelf());
}

TEST(game_starter, SecondStartPressDoesNothing) {
  StarterRig rig;
  rig.world.prefs().SetInt(keys::kTutFirstLevel, 1);
  rig.world.prefs().SetInt(keys::kTutSecondLevel, 1);
  rig.Wake();
  rig.world.Step();
  rig.starter->start_the_game();
  // Brings the total from 2 down to 1, so a press that released the wave again would be seen in
  // the count.
  rig.waves->EnemyDiedNew();
  rig.world.SetTimeScale(0);  // paused
  rig.start_panel->SetActive(true);
  rig.starter->start_the_game();
  EXPECT_EQ(rig.world.timeScale(), 0);
  EXPECT_TRUE(rig.start_panel->activeSelf());
  EXPECT_EQ(rig.waves->TotalEnemiesSpawned, 1);
}

TEST(game_starter, LaterLevelsStartAtADrawnPointWithTheWaveAroundIt) {
  StarterRig rig(4);
  rig.world.prefs().SetInt(keys::kTutFirstLevel, 1);
  auto& start = rig.points[2]->transform();
  start.set_eulerAngles({0, 180, 0});
  // Makes the draw pick index 2, the point at (0, 0, 30). The two others are about 31.6 and 36.1
  // away, beyond the inner distance of 5, and just enough for a wave of two.
  rig.world.random().QueueInts({2});
  rig.Wake();
  EXPECT_EQ(Pos(rig.player), (Vector3{0, 0, 30}));
  EXPECT_NEAR(rig.player->transform().eulerAngles().y, 180, 1e-3);
  EXPECT_EQ(rig.Event("level_started")["level"], 4);
  EXPECT_EQ(rig.Event("level_started")["start_point"], 2);
  // The band (5 and beyond) around (0, 0, 30) holds the two other points; the wave is held.
  EXPECT_EQ(rig.waves->EnemySpawned.size(), 2u);
  EXPECT_EQ(rig.waves->TotalEnemiesSpawned, 0);
  EXPECT_FALSE(rig.Mind(0)->attackPermission);
}

TEST(game_starter, WithoutAWaveSpawnerThePlayerIsStillPlaced) {
  // The level number is 3 both times: the saved key, not the level, makes a run the first. The
  // queued 1 picks (20, 0, 0) on the later run, while the first goes to the tutorial spot.
  for (bool first_run : {true, false}) {
    StarterRig rig(3);
    if (!first_run) rig.world.prefs().SetInt(keys::kTutFirstLevel, 1);
    rig.starter->WaveSystem = {};
    // Switched off to show that placing the player also activates it, even with no spawner.
    rig.player->SetActive(false);
    rig.world.random().QueueInts({1});
    rig.Wake();
    EXPECT_EQ(Pos(rig.player), first_run ? (Vector3{1, 0, 2}) : (Vector3{20, 0, 0})) << first_run;
    EXPECT_TRUE(rig.player->activeSelf()) << first_run;
    EXPECT_TRUE(rig.waves->EnemySpawned.empty()) << first_run;
    EXPECT_TRUE(rig.world.log().Contains(LogLevel::Error,
                                         "game_starter: the level has no wave spawner; no enemies will come"))
        << first_run;
    EXPECT_EQ(rig.world.timeScale(), 0) << first_run;
  }
}

TEST(game_starter, OnlyLevelsAfterTheFirstAskForTheStartInterstitial) {
  // Level 2 is the first that must ask. Two frames are stepped, so a request repeated in the
  // second would make the count 2.
  for (int level : {1, 2, 7}) {
    StarterRig rig(level);
    rig.world.prefs().SetInt(keys::kTutFirstLevel, 1);
    rig.Wake();
    rig.world.StepFrames(2);
    EXPECT_EQ(rig.Interstitials(), level > 1 ? 1 : 0) << "level " << level;
  }
}

TEST(game_starter, GiftedAndBoughtGunsAreOwnedButGunZeroIsNeverTouched) {
  // Seven guns, numbered 0 to 6, so the key for gun 7 below has nothing to act on.
  StarterRig rig(1, 7);
  rig.guns[3]->owned = true;  // given by the scene
  auto& prefs = rig.world.prefs();
  prefs.SetInt(keys::LevelWeapon(5), 1);
  prefs.SetInt(keys::LevelWeapon(0), 1);
  prefs.SetInt(keys::LevelWeapon(7), 1);       // no such gun in the list
  prefs.SetInt(keys::WeaponsUnlocked(2), 1);   // bought in the shop
  // The key exists but holds 0, so its mere presence must not unlock the gun.
  prefs.SetInt(keys::WeaponsUnlocked(4), 0);   // shown locked in the shop
  prefs.SetInt(keys::WeaponsUnlocked(0), 1);
  rig.Wake();
  std::vector<bool> owned;
  for (auto* g : rig.guns) owned.push_back(g->owned);
  // Owned are 2 from the shop, 3 from the scene and 5 as a gift; gun 0 stays as the scene left it
  // although both of its keys are set.
  EXPECT_EQ(owned, (std::vector<bool>{false, false, true, true, false, true, false}));
}

}  // namespace
}  // namespace ws::test
