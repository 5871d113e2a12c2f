/*
 * Drives InGameGUI through a whole level short of its end screens: start-up, the auto-shoot
 * button, health and kill read-outs, the clock, pausing and leaving. The tests prepare a HudRig,
 * wake it, call the button methods or step the world, and then read widgets, saved settings, heard
 * messages and traced events. What start-up reads must be set before Wake. The level number and
 * kill counts are static in GameManager, so they are set on the class and not on the rig.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

TEST(InGameGUICombat, SetUpKeepsTheScreenOnInLandscapeAndFindsWhatItTalksTo) {
  HudRig rig;
  GameManager::level_no = 7;
  // Made after the rig but before Wake, so it is still part of the build when the interface looks
  // for it.
  auto& ads = rig.world.CreateObject("Ads");
  ads.set_tag("ads_obj");
  rig.Wake();
  EXPECT_EQ(rig.world.app().sleepTimeout, SleepTimeout::NeverSleep);
  EXPECT_EQ(rig.world.app().orientation, ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(rig.gui->Mode, 0);
  EXPECT_EQ(rig.gui->level_no, 7);
  EXPECT_EQ(rig.gui->manager_script.get(), rig.manager);
  EXPECT_EQ(rig.gui->store_controller.get(), rig.items);
  EXPECT_EQ(rig.gui->ads_obj.get(), &ads);
  // The fallback of -1 tells a saved 0 from a key that was not written.
  EXPECT_EQ(rig.world.prefs().GetInt(keys::kVideoWatched, -1), 0);
  EXPECT_EQ(rig.health->text, "100");
  EXPECT_EQ(rig.kills->text, "0");
  // The item controller has shown the first-run counts on the buttons.
  EXPECT_EQ(rig.air_label->text, "1");
  EXPECT_EQ(rig.medic_label->text, "1");
}

TEST(InGameGUICombat, SavedVideoWatchedIsLeftAlone) {
  HudRig rig;
  // Start-up writes 0 only where the key is missing, so a 4 saved earlier must survive it.
  rig.world.prefs().SetInt(keys::kVideoWatched, 4);
  rig.Wake();
  EXPECT_EQ(rig.world.prefs().GetInt(keys::kVideoWatched), 4);
}

TEST(InGameGUICombat, AutoShootFollowsTheSavedSetting) {
  struct Case {
    const char* name;
    bool saved;
    int value;
    bool on;
  };
  for (const Case& c : {Case{"first run", false, 0, false}, Case{"saved off", true, 0, false},
                        Case{"saved on", true, 1, true}, Case{"any other number is on", true, 5, true}}) {
    HudRig rig;
    // The first-run row leaves the key out altogether, which is not the same as saving 0.
    if (c.saved) rig.world.prefs().SetInt(keys::kAutoShoot, c.value);
    rig.Wake();
    EXPECT_EQ(rig.gui->Active, c.on) << c.name;
    EXPECT_EQ(rig.aim->IsAutoShootAllowed, c.on) << c.name;
    EXPECT_EQ(rig.auto_image->sprite->name, c.on ? "on" : "off") << c.name;
    // On a first run start-up itself has to write the key.
    ASSERT_TRUE(rig.world.prefs().HasKey(keys::kAutoShoot)) << c.name;
    // The number is kept as it was: a saved 5 counts as on but is not turned into 1.
    EXPECT_EQ(rig.world.prefs().GetInt(keys::kAutoShoot), c.saved ? c.value : 0) << c.name;
  }
}

TEST(InGameGUICombat, AutoShootButtonFlipsTheSettingSavesItAndClicks) {
  HudRig rig;
  rig.Wake();
  // Nothing was saved, so the setting starts off and the first press turns it on.
  rig.gui->AutoShootButtonPressed();
  EXPECT_TRUE(rig.gui->Active);
  EXPECT_TRUE(rig.aim->IsAutoShootAllowed);
  EXPECT_EQ(rig.world.prefs().GetInt(keys::kAutoShoot), 1);
  EXPECT_EQ(rig.auto_image->sprite->name, "on");
  rig.gui->AutoShootButtonPressed();
  EXPECT_FALSE(rig.gui->Active);
  EXPECT_FALSE(rig.aim->IsAutoShootAllowed);
  EXPECT_EQ(rig.world.prefs().GetInt(keys::kAutoShoot), 0);
  EXPECT_EQ(rig.auto_image->sprite->name, "off");
  EXPECT_EQ(rig.camera_ears->Count("Click"), 2u);
}

TEST(InGameGUICombat, AutoShootWithoutTheAimCheckStillSwitchesTheButton) {
  // No player means no MakeCrossHairRed, so the button has only its own state, sprite and saved
  // value to change.
  HudRig rig(0, false);
  rig.Wake();
  rig.gui->AutoShootButtonPressed();
  EXPECT_TRUE(rig.gui->Active);
  EXPECT_EQ(rig.auto_image->sprite->name, "on");
}

TEST(InGameGUICombat, HealthReadOutShowsWhatIsLeftOutOfAHundred) {
  struct Case {
    int damage;
    const char* shown;
    float fill;
  };
  HudRig rig;
  rig.Wake();
  // The argument is the total damage and not a further loss: on the same rig 0 after 30 shows 100
  // again. The rest is held between 0 and 100, so -20 shows 100 and 150 shows 0, and the bar is
  // that rest divided by 100, as 79 gives 21 and 0.21.
  for (const Case& c : {Case{30, "70", 0.7f}, Case{0, "100", 1}, Case{-20, "100", 1}, Case{100, "0", 0},
                        Case{150, "0", 0}, Case{79, "21", 0.21f}}) {
    rig.gui->health_changes(c.damage);
    EXPECT_EQ(rig.health->text, c.shown) << c.damage;
    EXPECT_FLOAT_EQ(rig.bar->fillAmount, c.fill) << c.damage;
  }
}

TEST(InGameGUICombat, KillCountersFollowTheLevelStateAfterEachDeath) {
  HudRig rig;
  rig.Wake();
  // Only the static counts change here; the read-outs pick them up on the next frame with no call
  // to the interface.
  GameManager::soldier_killed = 3;
  GameManager::head_shot_count = 1;
  rig.world.Step();
  EXPECT_EQ(rig.kills->text, "3");
  EXPECT_EQ(rig.head_shots->text, "1");
  EXPECT_EQ(rig.end_kills->text, "3");
}

TEST(InGameGUICombat, ClockShowsMinutesAndRoundedSecondsAndTurnsRedAtTen) {
  struct Case {
    float seconds;
    const char* shown;
    bool red;
  };
  // Seconds are rounded, so 65.2 shows 01:05 and 65.7 shows 01:06. Red goes by the unrounded time:
  // 10.4 and 10 both read 00:10, but only 10 is red.
  for (const Case& c : {Case{65.2f, "01:05", false}, Case{65.7f, "01:06", false}, Case{600, "10:00", false},
                        Case{10.4f, "00:10", false}, Case{10, "00:10", true}, Case{3.5f, "00:04", true}}) {
    // A new rig for each row, so a clock turned red by one row cannot colour the next.
    HudRig rig;
    rig.Wake();
    // Set after Wake and drawn by a direct call with no frame in between, so the exact value is
    // what gets shown.
    rig.gui->time_remain = c.seconds;
    rig.gui->update_time_gui();
    EXPECT_EQ(rig.clock->text, c.shown) << c.seconds;
    EXPECT_EQ(rig.clock->color == (Color{1, 0, 0, 1}), c.red) << c.seconds;
    EXPECT_FALSE(rig.manager->is_game_ended()) << c.seconds;
  }
}

TEST(InGameGUICombat, ClockRunsInGameTimeAndLosesTheLevelOnceAtZero) {
  HudRig rig(2);
  rig.Wake();
  EXPECT_EQ(rig.clock->text, "00:02");
  EXPECT_TRUE(rig.clock->gameObject().activeSelf());
  rig.world.SetTimeScale(0);  // behind the start panel, or paused
  rig.world.StepSeconds(5);
  // Only the frame run by Wake has been taken off the 2 s; five seconds at time scale 0 take
  // nothing.
  EXPECT_GT(rig.gui->time_remain, 1.9f);
  rig.world.SetTimeScale(1);
  rig.world.StepSeconds(1);
  EXPECT_EQ(rig.clock->text, "00:01");
  EXPECT_FALSE(rig.manager->is_game_ended());
  // Slightly more than the time left, so the clock has to stop at 0 instead of going below it.
  rig.world.StepSeconds(1.05);
  EXPECT_EQ(rig.gui->time_remain, 0);
  EXPECT_EQ(rig.clock->text, "00:00");
  EXPECT_TRUE(rig.manager->is_game_ended());
  EXPECT_FALSE(rig.gui->result_received);  // the announced route takes 0.4 s
  rig.world.StepSeconds(0.5);
  EXPECT_TRUE(rig.gui->result_received);
  EXPECT_FALSE(rig.gui->result_won);
  // A further second at 0 must not announce the loss again, so one level_result is expected.
  rig.world.StepSeconds(1);
  EXPECT_EQ(rig.Events("level_result").size(), 1u);
}

TEST(InGameGUICombat, LevelWithoutATimeLimitHidesTheClock) {
  // A time of 0 means no limit, not a clock that has already run out, so the level must not be
  // lost.
  HudRig rig(0);
  rig.Wake();
  EXPECT_FALSE(rig.clock->gameObject().activeSelf());
  rig.world.StepSeconds(2);
  EXPECT_FALSE(rig.manager->is_game_ended());
}

TEST(InGameGUICombat, PauseFreezesTheLevelStopsTheWaveAndResumeBringsBackAllButTheItemPanel) {
  HudRig rig;
  rig.Wake();
  rig.gui->paused_btn_pressed();
  EXPECT_EQ(rig.gui->Mode, 1);
  EXPECT_EQ(rig.world.timeScale(), 0);
  // The soldier stands in the current wave, and pausing must take away its permission to attack.
  EXPECT_FALSE(rig.enemy->attackPermission);
  EXPECT_FALSE(rig.play_canvas->activeSelf());
  EXPECT_FALSE(rig.ui_canvas->activeSelf());
  EXPECT_FALSE(rig.item_panel->activeSelf());
  EXPECT_TRUE(rig.pause_panel->activeSelf());
  auto ads = rig.Events("interstitial_requested");
  // Checked first because ads[0] is read next.
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0]["occasion"], "PauseInterstitial");
  EXPECT_EQ(ads[0]["date_check"], true);
  EXPECT_EQ(rig.Events("paused").size(), 1u);

  rig.gui->resume_pressed();
  EXPECT_EQ(rig.gui->Mode, 0);
  EXPECT_EQ(rig.world.timeScale(), 1);
  EXPECT_TRUE(rig.enemy->attackPermission);
  EXPECT_TRUE(rig.play_canvas->activeSelf());
  EXPECT_TRUE(rig.ui_canvas->activeSelf());
  EXPECT_FALSE(rig.pause_panel->activeSelf());
  // The item panel was shown before the pause and is the one thing resume leaves hidden.
  EXPECT_FALSE(rig.item_panel->activeSelf());
  EXPECT_EQ(rig.Events("resumed").size(), 1u);
  // One click for the pause and one for the resume.
  EXPECT_EQ(rig.camera_ears->Count("Click"), 2u);
}

TEST(InGameGUICombat, RestartAndHomeUnfreezeAndLeaveThroughTheLoadingPanel) {
  // A pointer to the button's method lets both ways out run through the same checks.
  struct Case {
    void (InGameGUI::*press)();
    const char* message;
  };
  for (const Case& c : {Case{&InGameGUI::restart_btn_pressed, "start_loading_loaded"},
                        Case{&InGameGUI::home_btn_pressed, "start_loading:main_menu"}}) {
    HudRig rig;
    // Saved as 1 so that the 0 expected later can only come from the button.
    rig.world.prefs().SetInt(keys::kPlayingFirstTime, 1);
    rig.Wake();
    // Pausing first sets the time scale to 0, which gives the button something to undo.
    rig.gui->paused_btn_pressed();
    (rig.gui->*c.press)();
    EXPECT_EQ(rig.world.timeScale(), 1) << c.message;
    EXPECT_TRUE(rig.loading->activeSelf()) << c.message;
    // Compares the whole list, so a second loading message would fail the test too.
    EXPECT_EQ(*rig.loading_ears->heard, std::vector<std::string>{c.message});
    EXPECT_EQ(rig.world.prefs().GetInt(keys::kPlayingFirstTime, -1), 0) << c.message;
    EXPECT_EQ(rig.camera_ears->Count("Click"), 2u) << c.message;
  }
}

TEST(InGameGUICombat, MissingPanelsAndWidgetsAreSkipped) {
  // Uses a bare world instead of HudRig, so every panel, widget and helper field of the interface
  // is empty.
  World world;
  world.BeginBuild();
  auto& o = world.CreateObject("InGameGUI");
  auto& gui = o.AddComponent<InGameGUI>();
  // A time limit is set so that the clock code runs as well, although there is no text to show it.
  gui.time_remain = 1;
  world.EndBuild();
  world.Step();
  gui.health_changes(40);
  gui.update_time_gui();
  gui.paused_btn_pressed();
  // Undoes the pause above; with time frozen the clock could not run out in the steps below.
  gui.resume_pressed();
  gui.restart_btn_pressed();
  gui.home_btn_pressed();
  gui.refresh_values();
  gui.AutoShootButtonPressed();
  gui.air_strike_pressed();
  gui.medi_kit_pressed();
  world.StepSeconds(2);  // the clock runs out with no outcome to tell
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ws::test
