/*
 * Checks what follows the end of a level, from the first win or loss call to the buttons that
 * leave the result screen. Most tests build an EndRig for one level, write the saved preferences
 * and the static GameManager kill counters, queue a random draw where coins matter, and call End,
 * after which the result screen is up. That setup has to come before End, since the rewards are
 * worked out from it there. The outcome is then read from the saved preferences, the panels and
 * texts on screen, and the recorded events, which have to tell the same story.
 */
#include <gtest/gtest.h>

#include <limits>

#include "EndRig.h"
#include "platform/Random.h"
#include "platform/device/Application.h"
#include "menus/Share.h"
#include "platform/share/ShareSheet.h"
#include "promotion/links.h"
#include "startup/GameManager1.h"

namespace ws::test {
namespace {

TEST(InGameGUIEnd, FirstResultIsKeptAndItsScreenComesOneSecondOfGameTimeLater) {
  EndRig rig(3);
  // Called directly instead of through rig.End, so that the wait between the result and its screen
  // can be stepped by hand.
  rig.gui->game_is_ended(true);
  EXPECT_TRUE(rig.gui->is_game_ended);
  EXPECT_TRUE(rig.gui->game_status);
  EXPECT_EQ(rig.prefs().GetInt(keys::kPlayingFirstTime, -1), 0);

  // A death after the win changes nothing but the flag written on every result.
  rig.prefs().SetInt(keys::kPlayingFirstTime, 7);
  rig.gui->game_is_ended(false);
  EXPECT_TRUE(rig.gui->game_status);
  EXPECT_EQ(rig.prefs().GetInt(keys::kPlayingFirstTime, -1), 0);

  rig.world.SetTimeScale(0);
  rig.world.StepFrames(120);  // frozen time does not bring the screen nearer
  rig.world.SetTimeScale(1);
  // 59 frames and the single step after them make up the 60 frames of one second. Had the 120
  // frozen frames counted, the panel would already be up here.
  rig.world.StepFrames(59);
  EXPECT_FALSE(rig.shown(rig.gui->level_success_panel));
  EXPECT_EQ(rig.gui->Mode, 0);
  rig.world.Step();
  EXPECT_TRUE(rig.shown(rig.gui->level_success_panel));
  EXPECT_FALSE(rig.shown(rig.gui->level_fail_panel));
  EXPECT_EQ(rig.gui->Mode, 2);
  EXPECT_EQ(rig.Events("result_screen").size(), 1u);
}

// The star string holds a digit per level at the index of the level number, so level 4 uses
// character 4. The digit follows from the health left out of 100: 67 gives three stars, 66 and 34
// give two, 33 gives one, and a win with no health left still gives one.
TEST(InGameGUIEnd, AWonLevelKeepsItsBestStarsByTheHealthItWasWonWith) {
  struct Case {
    const char* name;
    std::string saved;  // "stars_value1" before the level (empty: the first run's)
    int damage;
    bool won;
    char digit;  // the level's digit after it
  };
  const std::string fresh = keys::defaults::kStars;
  // Level 4 already at its best. The row that uses it wins with 10 health left, worth one star,
  // and must not lower the 3.
  std::string three = fresh;
  three[4] = '3';
  const Case cases[] = {
      {"unhurt", "", 0, true, '3'},
      {"two thirds left", "", 33, true, '3'},
      {"just under two thirds", "", 34, true, '2'},
      {"a third left", "", 66, true, '2'},
      {"under a third", "", 67, true, '1'},
      {"down to nothing", "", 120, true, '1'},
      {"a worse win keeps the best", three, 90, true, '3'},
      {"a loss earns none", "", 0, false, '0'},
      {"a string too short for the level", "000", 0, true, '\0'},
  };
  for (const Case& c : cases) {
    EndRig rig(4);
    if (!c.saved.empty()) rig.prefs().SetString(keys::kStarsValue1, c.saved);
    rig.world.Step();  // the interface starts with full health
    rig.gui->health_changes(c.damage);
    rig.End(c.won);
    // The default covers a key that was never written, so a row that stores nothing still compares
    // against the first run's string.
    const std::string after = rig.prefs().GetString(keys::kStarsValue1, fresh);
    std::string expected = c.saved.empty() ? fresh : c.saved;
    // A '\0' digit marks the row whose saved "000" ends before index 4. That string must come back
    // as it was, neither lengthened nor written past its end.
    if (c.digit) expected[4] = c.digit;
    EXPECT_EQ(after, expected) << c.name;  // the level's own digit alone
    // The event goes with a changed digit, not with a win: the worse win leaves 3 at 3 and the
    // loss leaves 0 at 0, so both rows expect no event.
    const bool earned = c.digit && c.digit != (c.saved.empty() ? '0' : c.saved[4]);
    EXPECT_EQ(rig.Events("stars_earned").size(), earned ? 1u : 0u) << c.name;
  }
}

// The sum is worked out for a loss too and stays in total_coins, but only a win adds it to the
// saved total and puts it on the screen. The loss row therefore finds 235 in the field, 0 in the
// result event and the saved 1000 untouched.
TEST(InGameGUIEnd, CoinsOfAKillMixPaidOnAWinOnly) {
  struct Case {
    const char* name;
    int level, unlocked;
    int soldiers, head_shots, humvees, helis;
    int draw;  // coins per soldier, drawn from [20, 25)
    bool won;
    int coins;
  };
  // The bonus is 20 plus 5 per level and comes when the level is not below the unlocked one: 35 on
  // level 3, 25 on level 1. The replay of level 2 with 5 unlocked gets none, while level 5 with 4
  // unlocked does. That row adds up to 5 + 63 + 20 + 10 + 25 + 20 = 143.
  const Case cases[] = {
      {"level 3, newest, 10 kills, lowest draw", 3, 3, 10, 0, 0, 0, 20, true, 10 * 20 + 35},
      {"level 3, newest, 10 kills, highest draw", 3, 3, 10, 0, 0, 0, 24, true, 10 * 24 + 35},
      {"replay of a lower level: no bonus", 2, 5, 10, 0, 0, 0, 22, true, 220},
      {"every kind of kill", 5, 4, 3, 2, 1, 2, 21, true, 5 * 1 + 21 * 3 + 10 * 2 + 5 * 2 + 5 * 5 + 20},
      {"no kills on the newest level: the bonus alone", 1, 1, 0, 0, 0, 0, 23, true, 25},
      {"lost: worked out, neither paid nor shown", 3, 3, 10, 0, 0, 0, 20, false, 235},
  };
  for (const Case& c : cases) {
    EndRig rig(c.level);
    rig.prefs().SetInt(keys::kLevelsUnlocked, c.unlocked);
    rig.prefs().SetInt(keys::kTotalCoins, 1000);
    // The counters are static and outlive a rig, so each row sets all four, zeros included.
    GameManager::soldier_killed = c.soldiers;
    GameManager::head_shot_count = c.head_shots;
    GameManager::humvee_destroyed = c.humvees;
    GameManager::heli_destroyed = c.helis;
    // Fixes the one random part of the sum, which makes the expected coins exact.
    rig.world.random().QueueInts({c.draw});
    rig.End(c.won);

    EXPECT_EQ(rig.gui->total_coins, c.coins) << c.name;
    EXPECT_EQ(rig.gui->soldier_killed, c.soldiers) << c.name;
    EXPECT_EQ(rig.gui->head_shot_count, c.head_shots) << c.name;
    // The interface keeps the humvee count in this field, whatever its name suggests.
    EXPECT_EQ(rig.gui->infantry_units_killed, c.humvees) << c.name;
    EXPECT_EQ(rig.gui->heli_destroyed, c.helis) << c.name;
    auto screen = rig.Events("result_screen");
    // An assertion rather than an expectation, because the lines below index the first event and
    // would read past an empty list.
    ASSERT_EQ(screen.size(), 1u) << c.name;
    EXPECT_EQ(screen[0]["won"], c.won) << c.name;
    EXPECT_EQ(screen[0]["coins"], c.won ? c.coins : 0) << c.name;
    EXPECT_EQ(screen[0]["level"], c.level) << c.name;
    if (c.won) {
      EXPECT_EQ(rig.prefs().GetInt(keys::kTotalCoins), 1000 + c.coins) << c.name;
      EXPECT_EQ(rig.coins->text, std::to_string(c.coins)) << c.name;
      EXPECT_EQ(rig.kills->text, std::to_string(c.soldiers)) << c.name;
      auto paid = rig.Events("coins_paid");
      ASSERT_EQ(paid.size(), 1u) << c.name;
      EXPECT_EQ(paid[0]["amount"], c.coins) << c.name;
      // The event carries the new saved total, 1000 plus the coins, beside the amount, so both can
      // be checked against the preferences.
      EXPECT_EQ(paid[0]["total"], 1000 + c.coins) << c.name;
      EXPECT_EQ(paid[0]["reason"], "level") << c.name;
    } else {
      EXPECT_EQ(rig.prefs().GetInt(keys::kTotalCoins), 1000) << c.name;
      EXPECT_EQ(rig.coins->text, "") << c.name;
      EXPECT_TRUE(rig.Events("coins_paid").empty()) << c.name;
      EXPECT_TRUE(rig.shown(rig.gui->level_fail_panel)) << c.name;
      EXPECT_FALSE(rig.shown(rig.gui->level_success_panel)) << c.name;
    }
  }
}

// The draw is made once per level and multiplied by the kills. With a draw per kill the queued 24s
// would be used up too and the sum would exceed 7 * 21 = 147. Level 2 with 9 unlocked earns no
// bonus that could blur this.
TEST(InGameGUIEnd, EveryKillOfALevelPaysTheSameDraw) {
  EndRig rig(2);
  rig.prefs().SetInt(keys::kLevelsUnlocked, 9);
  GameManager::soldier_killed = 7;
  rig.world.random().QueueInts({21, 24, 24, 24});
  rig.End(true);
  EXPECT_EQ(rig.gui->total_coins, 7 * 21);
}

TEST(InGameGUIEnd, ResultScreenTakesTheLevelAwayFromThePlayer) {
  for (bool won : {true, false}) {
    EndRig rig(3);
    rig.world.Step();
    // These three hold before the end, so the opposite values further down can only come from the
    // result and not from a rig that started that way.
    ASSERT_TRUE(rig.gui->Active);
    ASSERT_TRUE(rig.aim->IsAutoShootAllowed);
    ASSERT_EQ(rig.auto_shoot->sprite, rig.on_sprite);
    rig.End(won);
    for (const ObjectRef* r : {&rig.gui->Weapons, &rig.gui->GamePlayCanvas, &rig.gui->GamePLayUiCanvas,
                               &rig.gui->ingame_penel, &rig.gui->pause_panel, &rig.gui->scrath_panel})
      EXPECT_FALSE(rig.shown(*r)) << r->get()->name << (won ? " won" : " lost");
    EXPECT_FALSE(rig.gui->Active);
    EXPECT_FALSE(rig.aim->IsAutoShootAllowed);
    EXPECT_EQ(rig.auto_shoot->sprite, rig.off_sprite);
    // Auto-shoot is switched off on the aim component and on its button, while the saved choice
    // stays at 1.
    EXPECT_EQ(rig.prefs().GetInt(keys::kAutoShoot), 1);  // the next level has it back
    auto asked = rig.Events("interstitial_requested");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["occasion"], "LevelEndInterstitial");
    EXPECT_EQ(asked[0]["date_check"], false);
  }
}

// An unlock raises the saved number by one and does not jump to the level after the one won:
// winning level 4 with 3 unlocked gives 4, not 5. The three air strikes come with the win that
// moves 9 to 10, so a second win of level 9 adds none.
TEST(InGameGUIEnd, WinningTheNewestLevelUnlocksTheNextAndLevelNineGivesAirStrikes) {
  struct Case {
    int level, unlocked;
    int unlocked_after;
    int air_strikes_after;  // from 2
  };
  const Case cases[] = {
      {3, 3, 4, 2},
      {2, 5, 5, 2},   // a replay opens nothing
      {9, 9, 10, 5},  // the win that opens level 10
      {9, 10, 10, 2}, // won again: nothing more
      {4, 3, 4, 2},   // above the unlocked one (a level opened by a video): one more
  };
  for (const Case& c : cases) {
    EndRig rig(c.level);
    rig.prefs().SetInt(keys::kLevelsUnlocked, c.unlocked);
    rig.prefs().SetInt(keys::kAirStrikeCount, 2);
    rig.End(true);
    EXPECT_EQ(rig.prefs().GetInt(keys::kLevelsUnlocked), c.unlocked_after) << c.level << "/" << c.unlocked;
    EXPECT_EQ(rig.prefs().GetInt(keys::kAirStrikeCount), c.air_strikes_after) << c.level << "/" << c.unlocked;
    auto unlocks = rig.Events("level_unlocked");
    // One event when the saved number moved, none on a replay. The check below guards the index
    // for the rows without an event.
    EXPECT_EQ(unlocks.size(), c.unlocked_after != c.unlocked ? 1u : 0u);
    if (!unlocks.empty()) { EXPECT_EQ(unlocks[0]["n"], c.unlocked_after); }
  }
}

TEST(InGameGUIEnd, LostLevelUnlocksNothingAndCountsNoWin) {
  // Everything is set so that a win would pay out: level 9 is the newest, it has a gift panel in
  // slot 9, and a win counter of 5 is one short of an armour upgrade. What stays unchanged is thus
  // due to the loss alone.
  EndRig rig(9, {9}, 10);
  rig.prefs().SetInt(keys::kLevelsUnlocked, 9);
  rig.prefs().SetInt(keys::kRunningLevel, 5);
  rig.End(false);
  EXPECT_EQ(rig.prefs().GetInt(keys::kLevelsUnlocked), 9);
  EXPECT_EQ(rig.prefs().GetInt(keys::kRunningLevel), 5);
  EXPECT_FALSE(rig.prefs().HasKey(keys::LevelWeapon(9)));
  EXPECT_FALSE(rig.prefs().HasKey(keys::kAirStrikeCount));
  EXPECT_FALSE(rig.shown(rig.gui->ArmourUpgradedPanel));
}

// The counter is raised first and tested afterwards, so the upgrade falls on 6 and 12, which are
// reached from 5 and 11. Each upgrade adds a tenth to the current armour: 100 becomes 110, and 110
// becomes 121. An absent counter reads as 1, so the first win stores 2.
TEST(InGameGUIEnd, ArmourIsUpgradedOnEverySixthCountOfTheWinCounter) {
  struct Case {
    const char* name;
    int running_before;  // 0: absent, read as 1
    float armour_before;  // 0: absent, read as 100
    int running_after;
    bool upgraded;
    float armour_after;
  };
  const Case cases[] = {
      {"first win ever", 0, 0, 2, false, 0},
      {"fourth win", 4, 0, 5, false, 0},
      {"fifth win: the first upgrade", 5, 0, 6, true, 110},
      {"sixth win", 6, 110, 7, false, 110},
      {"eleventh win: the second", 11, 110, 12, true, 121},
  };
  for (const Case& c : cases) {
    EndRig rig(2);
    rig.prefs().SetInt(keys::kLevelsUnlocked, 5);
    // Zero leaves the key out altogether, which exercises the default the game reads and not a
    // stored zero.
    if (c.running_before) rig.prefs().SetInt(keys::kRunningLevel, c.running_before);
    if (c.armour_before) rig.prefs().SetFloat(keys::kPlayerArmour, c.armour_before);
    rig.End(true);
    EXPECT_EQ(rig.prefs().GetInt(keys::kRunningLevel), c.running_after) << c.name;
    EXPECT_EQ(rig.shown(rig.gui->ArmourUpgradedPanel), c.upgraded) << c.name;
    EXPECT_EQ(rig.shown(rig.gui->Radar), !c.upgraded) << c.name;
    // While the armour panel is up the canvas is drawn through the camera and the radar is hidden.
    // A win without an upgrade leaves the canvas as an overlay and the radar visible.
    EXPECT_EQ(rig.gui_obj->GetComponent<Canvas>()->renderMode,
              c.upgraded ? RenderMode::ScreenSpaceCamera : RenderMode::ScreenSpaceOverlay)
        << c.name;
    // Without an upgrade or an earlier value the key must stay absent: reading the default of 100
    // must not write it back.
    if (c.armour_after)
      EXPECT_FLOAT_EQ(rig.prefs().GetFloat(keys::kPlayerArmour), c.armour_after) << c.name;
    else
      EXPECT_FALSE(rig.prefs().HasKey(keys::kPlayerArmour)) << c.name;
    auto ev = rig.Events("armour_upgraded");
    ASSERT_EQ(ev.size(), c.upgraded ? 1u : 0u) << c.name;
    if (c.upgraded) { EXPECT_FLOAT_EQ(ev[0]["to"].get<float>(), c.armour_after) << c.name; }
  }
}

// The panel list is indexed by level number and may have gaps or be too short. Here `slots` is its
// length and `panels` names the levels that have an entry, so five slots reach level 4 and level 5
// falls outside.
TEST(InGameGUIEnd, WeaponGiftOnceWhereTheLevelHasAPanel) {
  struct Case {
    const char* name;
    int level;
    std::vector<int> panels;
    size_t slots;
    bool given_before;
    bool gift;
  };
  const Case cases[] = {
      {"level 4 with its panel", 4, {2, 4}, 5, false, true},
      {"level 4 again: already given", 4, {2, 4}, 5, true, false},
      {"level 3: its entry is empty", 3, {2, 4}, 5, false, false},
      {"level 5: past the end of the list", 5, {2, 4}, 5, false, false},
      {"no list at all", 1, {}, 0, false, false},
  };
  for (const Case& c : cases) {
    EndRig rig(c.level, c.panels, c.slots);
    rig.prefs().SetInt(keys::kLevelsUnlocked, 9);
    const std::string key = keys::LevelWeapon(c.level);
    if (c.given_before) rig.prefs().SetInt(key, 1);
    rig.End(true);
    // The bound is tested before indexing, since the rows for level 5 and for the empty list have
    // no such element. A null panel then counts as no gift.
    GameObject* panel = static_cast<size_t>(c.level) < c.slots ? rig.gui->GiftWeaponPanel[c.level].get() : nullptr;
    EXPECT_EQ(panel && panel->activeSelf(), c.gift) << c.name;
    // The saved key is what makes the gift a single one. It appears only when the panel was shown,
    // so a level without a panel is not marked as given.
    EXPECT_EQ(rig.prefs().HasKey(key), c.gift || c.given_before) << c.name;
    EXPECT_EQ(rig.shown(rig.gui->Radar), !c.gift) << c.name;
    auto ev = rig.Events("gift_shown");
    ASSERT_EQ(ev.size(), c.gift ? 1u : 0u) << c.name;
    if (c.gift) { EXPECT_EQ(ev[0]["weapon"], c.level) << c.name; }
    // The gift comes on top of the success panel and does not replace it, and its absence does not
    // hold the panel back.
    EXPECT_TRUE(rig.shown(rig.gui->level_success_panel)) << c.name;
  }
}

// The total grows by the level's coins a second time, while the figure on screen doubles. Starting
// from 40, ten kills at 20 pay 200 and doubling pays 200 more, so 440 is saved and 400 is shown.
TEST(InGameGUIEnd, DoublingPaysTheLevelsCoinsAgainAndShowsTheDoubledFigure) {
  EndRig rig(2);
  rig.prefs().SetInt(keys::kLevelsUnlocked, 5);
  rig.prefs().SetInt(keys::kTotalCoins, 40);
  GameManager::soldier_killed = 10;
  rig.world.random().QueueInts({25});  // 25 wraps to the start of [20, 25)
  rig.End(true);
  ASSERT_EQ(rig.gui->total_coins, 200);
  rig.gui->reward_video_add_coins();
  EXPECT_EQ(rig.prefs().GetInt(keys::kTotalCoins), 40 + 200 + 200);
  EXPECT_EQ(rig.gui->total_coins, 400);
  EXPECT_EQ(rig.coins->text, "400");
  EXPECT_EQ(rig.doubled_coins->text, "400");
  EXPECT_TRUE(rig.shown(rig.gui->doubled_panel));
  // The second payment is recorded as 200, the coins added, and not as the doubled 400.
  EXPECT_EQ(rig.Events("coins_paid").back()["reason"], "double");
  EXPECT_EQ(rig.Events("coins_paid").back()["amount"], 200);

  rig.gui->ok_pressed_doubled();
  EXPECT_FALSE(rig.shown(rig.gui->doubled_panel));
}

// One kill at 20 with no level bonus gives 20 coins, and the share bonus lifts the figure to 120.
// The plain share comes first to show that it neither pays, nor sets the prompt key, nor closes
// the share panel.
TEST(InGameGUIEnd, SharingForTheBonusPaysAHundredAndPlainSharingNothing) {
  EndRig rig(2);
  rig.prefs().SetInt(keys::kLevelsUnlocked, 5);
  rig.prefs().SetInt(keys::kTotalCoins, 0);
  rig.world.CreateObject("Share").AddComponent<Share>();
  GameManager::soldier_killed = 1;
  rig.world.random().QueueInts({20});
  rig.End(true);
  const int before = rig.prefs().GetInt(keys::kTotalCoins);

  rig.gui->simple_share();
  EXPECT_EQ(rig.prefs().GetInt(keys::kTotalCoins), before);
  EXPECT_FALSE(rig.prefs().HasKey(keys::kShareUsPrompt));
  EXPECT_TRUE(rig.shown(rig.gui->share_us_panel));

  rig.gui->share_game();
  EXPECT_EQ(rig.prefs().GetInt(keys::kTotalCoins), before + 100);
  EXPECT_EQ(rig.gui->total_coins, 120);
  EXPECT_EQ(rig.coins->text, "120");
  EXPECT_EQ(rig.prefs().GetInt(keys::kShareUsPrompt), 1);
  EXPECT_FALSE(rig.shown(rig.gui->share_us_panel));
  EXPECT_TRUE(rig.shown(rig.gui->share_added_coins));
  // Both ways of sharing are recorded, although only one of them paid.
  EXPECT_EQ(rig.Events("share").size(), 2u);
  EXPECT_EQ(rig.Events("coins_paid").back()["reason"], "share");

  rig.gui->ok_pressed_share_added_coins();
  EXPECT_FALSE(rig.shown(rig.gui->share_added_coins));
}

// The saved answer is -1 while the question is open, 0 after a no and 1 after a yes. The question
// appears only for -1, and not yet on level 3. After a yes the rate panel takes the place of the
// share panel, except that an unrated player on level 6 gets both.
TEST(InGameGUIEnd, RateQuestionAndPanelsByAnswerRatingAndLevel) {
  struct Case {
    const char* name;
    int level;
    int yes_no;  // saved "yes_no_rate_us"
    int rated;   // saved "rate_us_pressed"
    bool asked, rate_panel, share_panel;
  };
  const Case cases[] = {
      {"level 3: no rate flow", 3, -1, 0, false, false, true},
      {"not asked yet: the question", 4, -1, 0, true, false, true},
      {"declined: nothing", 5, 0, 0, false, false, true},
      {"agreed, not rated: the rate panel instead of sharing", 4, 1, 0, false, true, false},
      {"agreed, not rated, a third level: both", 6, 1, 0, false, true, true},
      {"agreed and rated, a third level: the rate panel alone", 6, 1, 1, false, true, false},
  };
  for (const Case& c : cases) {
    EndRig rig(c.level);
    rig.prefs().SetInt(keys::kLevelsUnlocked, 9);
    rig.prefs().SetInt(keys::kYesNoRateUs, c.yes_no);
    rig.prefs().SetInt(keys::kRateUsPressed, c.rated);
    rig.End(true);
    EXPECT_EQ(rig.shown(rig.gui->want_to_rate), c.asked) << c.name;
    EXPECT_EQ(rig.shown(rig.gui->rate_us_panel), c.rate_panel) << c.name;
    EXPECT_EQ(rig.shown(rig.gui->share_us_panel), c.share_panel) << c.name;
  }
}

// Calls the panel choice directly, without ending a level. The second call has to hide a share
// panel the first one opened, so the method must set the panel's state both ways and not merely
// switch panels on.
TEST(InGameGUIEnd, FirstLevelShowsTheRatePanelBesideSharingUntilRated) {
  EndRig rig(1);
  rig.gui->check_is_heyzap_avail();
  EXPECT_TRUE(rig.shown(rig.gui->rate_us_panel));
  EXPECT_TRUE(rig.shown(rig.gui->share_us_panel));
  rig.prefs().SetInt(keys::kRateUsPressed, 1);
  rig.gui->check_is_heyzap_avail();
  EXPECT_FALSE(rig.shown(rig.gui->share_us_panel));
}

TEST(InGameGUIEnd, AnsweringTheRateQuestion) {
  EndRig rig(4);
  rig.prefs().SetInt(keys::kLevelsUnlocked, 9);
  rig.prefs().SetInt(keys::kYesNoRateUs, -1);
  rig.End(true);
  ASSERT_TRUE(rig.shown(rig.gui->want_to_rate));
  rig.gui->yes_or_no(0);
  EXPECT_FALSE(rig.shown(rig.gui->want_to_rate));
  EXPECT_FALSE(rig.shown(rig.gui->rate_us_panel));
  EXPECT_EQ(rig.prefs().GetInt(keys::kYesNoRateUs), 0);
  rig.gui->success_effect_completed();  // the slide-in's follow-up point: declined stays declined
  EXPECT_FALSE(rig.shown(rig.gui->want_to_rate));

  // A yes after an earlier no overwrites the saved 0 and opens the rate panel at once.
  rig.gui->yes_or_no(1);
  EXPECT_EQ(rig.prefs().GetInt(keys::kYesNoRateUs), 1);
  EXPECT_TRUE(rig.shown(rig.gui->rate_us_panel));
  // One click for each answer. The exact list also shows that the follow-up call between them made
  // no sound.
  EXPECT_EQ(rig.camera->heard, (std::vector<std::string>{"Click", "Click"}));

  links::rate_us_link = "https://play.example/store/apps/details?id=com.wavestrike.game";
  rig.gui->rate_us_pressed();
  EXPECT_EQ(rig.prefs().GetInt(keys::kRateUsPressed), 1);
  EXPECT_EQ(rig.world.app().recordedLinks(), std::vector<std::string>{links::rate_us_link});
}

// Time is stopped before the button is pressed, and the press must set it running again. The next
// level number goes both to the interface's own field and to the static in GameManager, so the two
// stay equal.
TEST(InGameGUIEnd, NextGoesToTheMenuWithTheFollowingLevelAndTheWeaponSelection) {
  EndRig rig(3);
  rig.End(true);
  rig.world.SetTimeScale(0);
  rig.gui->next_button_pressed();
  EXPECT_EQ(rig.world.timeScale(), 1);
  EXPECT_EQ(rig.gui->level_no, 4);
  EXPECT_EQ(GameManager::level_no, 4);
  EXPECT_TRUE(GameManager1::make_weapon_selection);
  EXPECT_TRUE(rig.shown(rig.gui->loading_obj));
  EXPECT_EQ(rig.loading->heard, std::vector<std::string>{"start_loading:main_menu"});
  EXPECT_EQ(rig.camera->heard, std::vector<std::string>{"Click"});
}

TEST(InGameGUIEnd, StoreAndCoinPanelsOfTheResultScreens) {
  EndRig rig(3);
  rig.End(false);
  rig.gui->buy_button_pressed();
  EXPECT_TRUE(rig.shown(rig.gui->store_panel));
  EXPECT_FALSE(rig.shown(rig.gui->level_fail_panel));
  EXPECT_EQ(rig.store->heard, std::vector<std::string>{"set_prev_panel"});
  // The store is handed the panel it was opened from. The recorded text holds only the message
  // name, so the object is compared separately.
  EXPECT_EQ(rig.store->last_object, rig.gui->level_fail_panel);
  ASSERT_EQ(rig.Events("item_store_opened").size(), 1u);
  EXPECT_EQ(rig.Events("item_store_opened")[0]["from"], "level_failed");
  EXPECT_EQ(rig.camera->heard, std::vector<std::string>{"play_click_sound"});

  // Hidden by hand, so that finding the store panel shown at the end proves that
  // close_reward_panel brought it back.
  rig.gui->store_panel->SetActive(false);
  rig.gui->coins_add_pressed();
  EXPECT_TRUE(rig.shown(rig.gui->not_enough_panel));
  rig.gui->reward_panel->SetActive(true);
  rig.gui->close_reward_panel();
  EXPECT_FALSE(rig.shown(rig.gui->reward_panel));
  EXPECT_FALSE(rig.shown(rig.gui->not_enough_panel));
  EXPECT_TRUE(rig.shown(rig.gui->store_panel));
}

// The lookup happens on the press: the object is created after the first call, and the second call
// still finds it and keeps it in ads_obj. A reference taken only once at the start would miss it.
TEST(InGameGUIEnd, RemoveAdsAsksTheAdsObjectFoundByItsTag) {
  EndRig rig(3);
  rig.gui->remove_ads();  // no ads object: nothing is sent, nothing fails
  EXPECT_EQ(rig.world.log().Count(LogLevel::Error), 0u);
  auto& ads = rig.world.CreateObject("Ads");
  ads.set_tag("ads_obj");
  auto& inbox = ads.AddComponent<Inbox>();
  rig.gui->remove_ads();
  EXPECT_EQ(inbox.heard, std::vector<std::string>{"buy_remove_ads"});
  EXPECT_EQ(rig.gui->ads_obj, ObjectRef(ads));
}

TEST(InGameGUIEnd, MoreGamesOpensTheSecondMoreGamesLinkAndGiftOkClosesItsPanel) {
  // Five slots, because the panel for level 4 sits at index 4.
  EndRig rig(4, {4}, 5);
  rig.prefs().SetInt(keys::kLevelsUnlocked, 9);
  rig.End(true);
  links::more_games_link1 = "https://play.example/store/apps/dev?id=1";
  rig.gui->open_more_games();
  EXPECT_EQ(rig.world.app().recordedLinks(), std::vector<std::string>{"https://play.example/store/apps/dev?id=1"});
  ObjectRef panel = rig.gui->GiftWeaponPanel[4];
  ASSERT_TRUE(rig.shown(panel));
  rig.gui->GiftOkPressed(panel);
  EXPECT_FALSE(rig.shown(panel));
  EXPECT_EQ(rig.camera->heard.back(), "Click");
}

TEST(InGameGUIEnd, AnInterfaceWithNothingWiredSkipsEveryStep) {
  World world;
  auto& gui = world.CreateObject("InGameGUI").AddComponent<InGameGUI>();
  // Level 6 with a saved yes is the combination that opens both the rate panel and the share
  // panel, so the unset references are really reached.
  gui.level_no = 6;
  world.prefs().SetInt(keys::kYesNoRateUs, 1);
  gui.game_is_ended(true);
  world.StepSeconds(1.0);
  EXPECT_EQ(gui.Mode, 2);
  using Op = void (InGameGUI::*)();
  for (Op op : {&InGameGUI::next_button_pressed, &InGameGUI::buy_button_pressed, &InGameGUI::reward_video_add_coins,
                   &InGameGUI::share_game, &InGameGUI::simple_share, &InGameGUI::share_close_btn,
                   &InGameGUI::ok_pressed_share_added_coins, &InGameGUI::ok_pressed_doubled,
                   &InGameGUI::rate_us_pressed, &InGameGUI::oprn_rate_check, &InGameGUI::check_is_heyzap_avail,
                   &InGameGUI::success_effect_completed, &InGameGUI::close_reward_panel,
                   &InGameGUI::coins_add_pressed, &InGameGUI::remove_ads, &InGameGUI::open_more_games})
    (gui.*op)();
  // These two take an argument and do not fit the pointer type of the loop. An empty reference
  // stands for a panel that was never set.
  gui.yes_or_no(0);
  gui.GiftOkPressed(ObjectRef{});
  EXPECT_EQ(world.log().Count(LogLevel::Error), 0u);
}

// A reward may be shown only once its write has been kept. The store refuses the keys in its set
// and accepts the others, so one win mixes failed and successful writes, and each reward has to
// follow its own key.
TEST(InGameGUIEnd, WhatTheStoreDidNotKeepIsNeverShownAsThePlayers) {
  auto store = std::make_unique<RefusingStore>();
  // Taken before the store is moved into the rig, since `store` is empty afterwards. This handle
  // lets the test change the refused keys while the rig is using the store.
  auto refused = store->refused;
  EndRig rig(4, {4}, 5, std::move(store));
  rig.prefs().SetInt(keys::kLevelsUnlocked, 9);
  rig.prefs().SetInt(keys::kTotalCoins, 50);
  // The win raises this to 6, which would bring an armour upgrade if the armour could be written.
  rig.prefs().SetInt(keys::kRunningLevel, 5);
  *refused = {keys::kTotalCoins, keys::LevelWeapon(4), keys::kPlayerArmour};
  GameManager::soldier_killed = 3;
  rig.End(true);
  // The level paid nothing that was kept: the screen says 0, not the coins the store refused.
  EXPECT_EQ(rig.prefs().GetInt(keys::kTotalCoins), 50);
  EXPECT_EQ(rig.gui->total_coins, 0);
  EXPECT_EQ(rig.coins->text, "0");
  EXPECT_EQ(rig.Events("result_screen")[0]["coins"], 0);
  EXPECT_TRUE(rig.Events("coins_paid").empty());
  // Neither the gift nor the armour it could not record is handed out.
  EXPECT_FALSE(rig.shown(rig.gui->GiftWeaponPanel[4]));
  EXPECT_FALSE(rig.shown(rig.gui->ArmourUpgradedPanel));
  EXPECT_TRUE(rig.Events("gift_shown").empty());
  EXPECT_TRUE(rig.Events("armour_upgraded").empty());
  EXPECT_TRUE(rig.shown(rig.gui->Radar));
  EXPECT_EQ(rig.prefs().GetInt(keys::kRunningLevel), 6);  // what was kept stays kept
  EXPECT_TRUE(rig.shown(rig.gui->level_success_panel));
  EXPECT_TRUE(rig.world.log().Contains(LogLevel::Error, "disk full writing total_coins"));

  // Doubling and the share bonus show nothing they could not pay.
  rig.gui->total_coins = 80;
  // The figure of 80 set above is not backed by the saved 50. It only has to stay at 80 when the
  // payment is refused.
  rig.gui->reward_video_add_coins();
  EXPECT_EQ(rig.gui->total_coins, 80);
  EXPECT_FALSE(rig.shown(rig.gui->doubled_panel));
  rig.gui->share_game();
  EXPECT_EQ(rig.gui->total_coins, 80);
  EXPECT_FALSE(rig.shown(rig.gui->share_added_coins));
  EXPECT_FALSE(rig.shown(rig.gui->share_us_panel));
  EXPECT_EQ(rig.prefs().GetInt(keys::kTotalCoins), 50);

  refused->clear();  // the disk has room again
  rig.gui->share_game();
  EXPECT_EQ(rig.prefs().GetInt(keys::kTotalCoins), 150);
  // The bonus is added to each number on its own: 50 becomes 150 in the save and 80 becomes 180 on
  // screen.
  EXPECT_EQ(rig.gui->total_coins, 180);
  EXPECT_TRUE(rig.shown(rig.gui->share_added_coins));
}

// Additions stop at the largest int, as signed overflow is undefined in C++ and could turn a
// fortune into a debt. Five kills pay at least 100 with only 10 left to the top, and three air
// strikes meet room for one.
TEST(InGameGUIEnd, EditedSavesAtTheTopOfTheRangeStayThere) {
  constexpr int kTop = std::numeric_limits<int>::max();
  EndRig rig(9);
  rig.prefs().SetInt(keys::kLevelsUnlocked, 9);
  rig.prefs().SetInt(keys::kTotalCoins, kTop - 10);
  rig.prefs().SetInt(keys::kAirStrikeCount, kTop - 1);
  rig.prefs().SetInt(keys::kRunningLevel, kTop);
  GameManager::soldier_killed = 5;
  rig.End(true);
  EXPECT_EQ(rig.prefs().GetInt(keys::kTotalCoins), kTop);
  EXPECT_EQ(rig.prefs().GetInt(keys::kAirStrikeCount), kTop);
  EXPECT_EQ(rig.prefs().GetInt(keys::kRunningLevel), kTop);
  // Both further payments start from a total already at the top and must leave it there.
  rig.gui->reward_video_add_coins();
  rig.gui->share_add_coins();
  EXPECT_EQ(rig.prefs().GetInt(keys::kTotalCoins), kTop);
}

}  // namespace
}  // namespace ws::test
