// The scene behaviours where the player meets them: the menu's panels that pop in, slide and
// fade, the notice that switches itself off, the stars totals, the shop's turning weapon, the
// loading wheel, the level's start sign, and the weapon test scenes of debug builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "app/Console.h"
#include "level/GameManager.h"
#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/animation/Animation.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/text/ArabicFixer.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/Widgets.h"
#include "platform/window/UiLayout.h"
#include "platform/window/UiPointer.h"
#include "scene/CurveMoveNew.h"
#include "scene/Nl_DragObject.h"
#include "scenes/Behaviours.h"
#include "scenes/Scenes.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

struct Placed : ::testing::Test {
  World world;
  TraceCollector trace;
  Console console{world};
  void SetUp() override { world.traceSink = &trace; }
  // A returning player's menu: the language asked for already, so the main panel is up.
  void Menu() {
    if (!world.prefs().HasKey(keys::kLanguageSelected)) world.prefs().SetInt(keys::kLanguageSelected, 1);
    RegisterScenes(world);
    world.LoadSceneNow("main_menu");
    world.Step();
  }
  GameObject& At(const std::string& path) {
    GameObject* o = world.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  bool Shown(const std::string& path) {
    GameObject* o = world.Find(path);
    return o && o->activeInHierarchy();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  std::string Say(const std::string& command) { return console.Execute(command); }
};

// Positions 1 to 30 of each star string count; the menus show the total.
TEST_F(Placed, TheMenusShowTheStarsTotal) {
  world.prefs().SetString(keys::kStarsValue1, "9" + std::string(30, '2') + std::string(30, '7'));
  world.prefs().SetString(keys::kStarsValue2, "0" + std::string(3, '1') + std::string(57, '0'));
  Menu();
  EXPECT_EQ(Say("text Canvas/MainMenu/Stars"), "63");
  EXPECT_EQ(Say("press Canvas/MainMenu/Play"), "pressed");
  world.Step();
  EXPECT_EQ(Say("text Canvas/LevelSelection/Stars"), "63");
}

TEST_F(Placed, TheSettingsSlideInAndTheMainPanelFadesBackIn) {
  Menu();
  auto& settings = At("Canvas/Settings");
  auto& fader = *At("Canvas/MainMenu").GetComponent<Animation>();
  EXPECT_EQ(Say("press Canvas/MainMenu/Settings"), "pressed");
  world.Step();
  EXPECT_LT(settings.transform().localPosition().x, -150);  // jumped away, gliding back
  Steps(10);
  const float mid = settings.transform().localPosition().x;
  EXPECT_GT(mid, -150);
  EXPECT_LT(mid, -1);
  const auto& slide = *settings.GetComponent<CurveMoveNew>();
  EXPECT_LT(slide.incrementStep, 1);
  Steps(30);  // speed 2: done after half a second of game time
  EXPECT_GE(slide.incrementStep, 1);
  EXPECT_NEAR(settings.transform().localPosition().x, 0, 0.5);
  EXPECT_FALSE(fader.isPlaying());
  EXPECT_EQ(Say("press Canvas/Settings/Back"), "pressed");
  EXPECT_TRUE(Shown("Canvas/MainMenu"));
  EXPECT_EQ(fader.current(), "main_fade_in");
  EXPECT_TRUE(fader.isPlaying());

  // A second opening slides again, and its buttons answer at once; leaving mid-slide puts
  // the panel home.
  EXPECT_EQ(Say("press Canvas/MainMenu/Settings"), "pressed");
  EXPECT_LT(settings.transform().localPosition().x, -150);
  EXPECT_EQ(Say("press Canvas/Settings/Back"), "pressed");
  EXPECT_EQ(settings.transform().localPosition().x, 0);
}

TEST_F(Placed, TheRewardDialogPopsInAndCanBeClosedAtOnce) {
  Menu();
  auto& reward = At("Canvas/Reward");
  reward.SetActive(true);
  world.Step();
  EXPECT_LT(reward.transform().localScale().x, 0.8f);
  Steps(25);  // speed 3: a third of a second
  EXPECT_NEAR(reward.transform().localScale().x, 1, 0.01);
  reward.SetActive(false);
  reward.SetActive(true);  // every showing pops in again
  EXPECT_NEAR(reward.transform().localScale().x, 0.6f, 1e-4);
  EXPECT_EQ(Say("press Canvas/Reward/Close"), "pressed");
  EXPECT_FALSE(Shown("Canvas/Reward"));
}

TEST_F(Placed, ALockedLevelSaysSoForAMoment) {
  Menu();
  Say("press Canvas/MainMenu/Play");
  world.Step();
  ASSERT_TRUE(Shown("Canvas/LevelSelection/Locked5"));
  EXPECT_FALSE(Shown("Canvas/LevelSelection/LockedNotice"));
  EXPECT_EQ(Say("press Canvas/LevelSelection/Locked5"), "pressed");
  EXPECT_TRUE(Shown("Canvas/LevelSelection/LockedNotice"));
  EXPECT_EQ(Say("text Canvas/LevelSelection/LockedNotice"), "Locked");
  Say("wait 1.0");
  Say("press Canvas/LevelSelection/Locked6");  // pressed again: shown for the whole time again
  Say("wait 1.0");
  EXPECT_TRUE(Shown("Canvas/LevelSelection/LockedNotice"));
  Say("wait 0.6");
  EXPECT_FALSE(Shown("Canvas/LevelSelection/LockedNotice"));
}

// The weapon stand comes and goes with the selection panel, turns a degree a frame, turns
// 10 degrees more per drag step of a finger across the panel, and on a desktop can be carried.
TEST_F(Placed, TheShopsWeaponTurnsOnItsStandAndIsDraggedRound) {
  Menu();
  EXPECT_FALSE(Shown("WeaponStand"));
  EXPECT_EQ(Say("press Canvas/MainMenu/Shop"), "pressed");
  ASSERT_TRUE(Shown("WeaponStand"));
  auto& turntable = At("WeaponStand/Turntable");
  Steps(2);
  const float y0 = turntable.transform().localEulerAngles().y;
  Steps(10);
  EXPECT_NEAR(turntable.transform().localEulerAngles().y - y0, 10, 0.01);

  // The drag area is what a finger in the middle of the panel meets.
  const Vector2 p{1080, 360};
  auto nodes = LayoutUi(world, 1280, 720, UiScaler{});
  GameObject* hit = UiPointer::HitTest(nodes, p);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(PathOf(*hit), "Canvas/WeaponSelection/TurnArea");
  const float before = turntable.transform().localEulerAngles().y;
  EXPECT_EQ(Say("touch down 0 1080 360"), "down on the interface");
  Say("touch move 0 1140 360");  // right: -10
  Say("touch move 0 1141 360");  // a pixel further right: -10 again
  Say("touch move 0 1141 300");  // straight down: no turn
  Say("touch up 0 1141 300");
  EXPECT_NEAR(turntable.transform().localEulerAngles().y, std::fmod(before - 20 + 360, 360.0f), 0.01);

  // Left Alt with the right button over the model carries it along with the pointer.
  auto& model = At("WeaponStand/Turntable/Model");
  auto* grab = model.GetComponent<Nl_DragObject>();
  ASSERT_NE(grab, nullptr);
  SendPointerEvent(model, PointerEvent::Enter, PointerEventData{});
  Input& in = world.input();
  in.SetMousePosition({640, 300});
  in.PressKey(KeyCode::LeftAlt);
  in.PressMouseButton(1);
  world.Step();
  EXPECT_TRUE(grab->isTaken);
  const Vector3 held = model.transform().position();
  in.SetMousePosition({840, 300});
  world.Step();
  EXPECT_GT(model.transform().position().x, held.x + 0.1f);
  in.ReleaseMouseButton(1);
  world.Step();
  EXPECT_FALSE(grab->isTaken);
  const Vector3 dropped = model.transform().position();
  Steps(30);  // a kinematic body stays where it was let go (apart from the stand's turn)
  EXPECT_NEAR(model.transform().position().y, dropped.y, 1e-3);

  EXPECT_EQ(Say("press Canvas/WeaponSelection/BackButton"), "pressed");
  EXPECT_FALSE(Shown("WeaponStand"));
}

TEST_F(Placed, TheLoadingWheelSpinsWhileALevelLoads) {
  Menu();
  Say("press Canvas/MainMenu/Play");
  world.Step();
  ASSERT_EQ(Say("press Canvas/LevelSelection/Level1"), "pressed");
  ASSERT_TRUE(Shown("LoadingPanel/Wheel"));
  world.Step();
  const float z0 = At("LoadingPanel/Wheel").transform().localEulerAngles().z;
  world.Step();
  const float turned = std::fmod(At("LoadingPanel/Wheel").transform().localEulerAngles().z - z0 + 360, 360.0f);
  EXPECT_NEAR(turned, 1000.0f / 60, 0.05);
}

// The sign is built on the player's rig and left where it stood when the level started; in
// Arabic it is shaped for display.
TEST_F(Placed, TheStartSignStaysWhereThePlayerStarted) {
  for (int language : {1, 5}) {
    SCOPED_TRACE(language);
    World w;
    w.prefs().SetInt(keys::kLanguageSelected, language);
    RegisterScenes(w);
    w.LoadSceneNow("main_menu");
    w.Step();
    GameManager::level_no = 3;
    w.LoadSceneNow("1");
    w.Step();
    // Behind the start panel the player's rig, and the sign on it, wait switched off.
    EXPECT_FALSE(w.Find("Player/FirstPersonRig/StartSign")->activeInHierarchy());
    ASSERT_TRUE(w.Find("InGameGUI/StartPanel/StartButton")->GetComponent<Button>()->Press());
    w.Step();
    GameObject* sign = w.Find("StartSign");
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->parent(), nullptr);
    const std::string expected = language == 5 ? ArabicFixer::Fix("المستوى 3", true, true) : "Level 3";
    EXPECT_EQ(sign->GetComponent<TextMesh>()->text, expected);
    GameObject* camera = w.Find("Player/FirstPersonRig/Main Camera");
    ASSERT_NE(camera, nullptr);
    const Vector3 place = sign->transform().position();
    // In front of the player, above the eyes.
    Vector3 ahead = place - w.Find("Player")->transform().position();
    EXPECT_GT(ahead.y, 2);
    EXPECT_GT(Vector3::Dot(ahead, w.Find("Player")->transform().forward()), 8);
    w.Find("Player")->transform().set_position(w.Find("Player")->transform().position() + Vector3{5, 0, 5});
    w.Step();
    EXPECT_EQ(sign->transform().position(), place);
  }
}

TEST_F(Placed, TheLevelsAdHelpersAnswerByName) {
  RegisterScenes(world);
  GameManager::level_no = 3;
  world.LoadSceneNow("1");
  world.Step();
  trace.events.clear();
  EXPECT_EQ(Say("send GameStarter show_ad_without_date_checker 3"), "sent");
  EXPECT_EQ(Say("send InGameGUI show_ad_with_date_checker 4"), "sent");
  std::vector<std::pair<std::string, bool>> asked;
  for (auto& e : trace.events)
    if (e["event"] == "interstitial_requested") asked.emplace_back(e["occasion"], e["date_check"]);
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, bool>>{{"PauseInterstitial", false},
                                                               {"LevelEndInterstitial", true}}));
}

TEST_F(Placed, DebugBuildsReachTheWeaponTestScenesFromTheConsole) {
  world.app().isDebugBuild = true;
  RegisterScenes(world);
  world.LoadSceneNow("main_menu");
  world.Step();
  EXPECT_EQ(Say("load test_weapon_selection"), "loading test_weapon_selection at the end of the frame");
  Say("step 2");
  EXPECT_EQ(Say("scene"), "test_weapon_selection 4");
  EXPECT_EQ(Say("gui"), "select_weapon_selection | load_prev scene | next scene");
  EXPECT_FALSE(Shown("Canvas/WeaponSelection"));
  EXPECT_EQ(Say("gui select_weapon_selection"), "pressed select_weapon_selection");
  Say("step 1");
  EXPECT_TRUE(Shown("Canvas/WeaponSelection"));
  Say("press Canvas/WeaponSelection/BackButton");
  Say("step 1");
  EXPECT_EQ(Say("gui \"load_prev scene\""), "pressed load_prev scene");
  Say("step 2");
  EXPECT_EQ(Say("scene"), "weapon_selection 3");
}

TEST_F(Placed, ReleaseBuildsHaveNoWeaponTestScenes) {
  RegisterScenes(world);
  EXPECT_FALSE(world.HasScene("test_weapon_selection"));
  EXPECT_EQ(Say("load test_weapon_selection"), "error: no scene is called test_weapon_selection");
}

// Every behaviour the game is made of sits in one of its scenes, but for the few that have no
// place there (each with its reason).
TEST_F(Placed, EveryBehaviourHasItsPlaceInAScene) {
  const std::map<std::string, std::string> kept_out = {
      {"AirStrikeJet", "on the air strike's template, copied when one is called"},
      {"Explosion", "on the air strike's blast, made where the strike lands and someone watches"},
      {"bulletImage", "on the clip icons' template, copied as the clip is shown"},
      {"FixGUITextCS", "does nothing: canvas labels are translated and shaped by Langauge_Changer_UI_Text"},
      {"SetArabicTextExample", "an example holder that does nothing"},
      {"disbale_parent", "remove_parent under an older name"},
      {"texture_no", "nothing receives its \"change_tex\""},
      {"array_start_pos", "the level table places the player"},
      {"mission_sel_locking", "the levels are not grouped in missions"},
  };
  world.app().isDebugBuild = true;
  RegisterScenes(world);
  std::set<std::string> seen;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    for (Behaviour* b : BehavioursOf(o)) seen.insert(b->typeName());
    for (size_t i = 0; i < o.childCount(); ++i)
      if (GameObject* c = o.child(i)) collect(*c);
  };
  GameManager::level_no = 3;
  for (const char* scene : {"first", "main_menu", "1", "test_weapon_selection"}) {
    world.LoadSceneNow(scene);
    world.Step();
    for (GameObject* r : world.Roots()) collect(*r);
  }
  std::vector<std::string> missing;
  for (const std::string& name : BehaviourNames())
    if (!seen.count(name) && !kept_out.count(name)) missing.push_back(name);
  EXPECT_EQ(missing, std::vector<std::string>{});
  // And the console's `add` can make whatever the scenes are made of.
  const std::vector<std::string> known = BehaviourNames();
  std::vector<std::string> unknown;
  for (const std::string& name : seen)
    if (name != "game_data" && std::find(known.begin(), known.end(), name) == known.end()) unknown.push_back(name);
  EXPECT_EQ(unknown, std::vector<std::string>{});
}

}  // namespace
}  // namespace ws::test
