/*
 * Sends calls to the sound player by name or directly, then reads what its one audio source
 * recorded: clip, volume, time and whether it was a one-shot. Lines fall into two groups: some are
 * layered over whatever sounds, others go through a path that keeps a current clip and one waiting
 * remark. The tests cover both, along with muting, random picks and missing clips. Mute is a
 * static shared between rigs, while the clips and the queue belong to each rig's own world.
 */
#include "audio/interactive_sound_player.h"

#include <gtest/gtest.h>

#include "AudioRig.h"
#include "platform/Random.h"
#include "startup/GameManager1.h"

namespace ws::test {
namespace {

using Rig = AudioRig<interactive_sound_player>;

// Gives the clips names that lead back to their fields, so a recorded name tells which field was
// played. Most lists hold one clip, which takes chance out of the pick. The exceptions are
// deliberate: mans_left has a hole at index 1, and wave_sounds has three entries so that the draw
// can be seen.
void FillOne(interactive_sound_player& a) {
  a.enemy_die_sound = {Clip("die")};
  a.mans_left = {Clip("left0"), nullptr, Clip("left2")};
  a.fail_music = Clip("fail");
  a.success_music = Clip("success");
  a.looser = Clip("looser");
  a.mission_accom = {Clip("accom")};
  a.random_military_sound = Clip("military");
  a.request_air_support = Clip("air");
  a.generic_mission_fail = {Clip("failed")};
  a.wave_sounds = {Clip("wave0"), Clip("wave1"), Clip("wave2")};
  a.you_are_spotted = {Clip("spotted_you")};
  a.dont_waste_bullet = {Clip("waste")};
  a.golden_bullet = {Clip("golden")};
  a.head_shot = Clip("head");
  a.kill_them_all = {Clip("kill")};
  a.barrel_blast = Clip("barrel");
  a.heli_destroy_sound = Clip("heli");
  a.under_heavy_fire = Clip("heavy");
  a.you_not_forjob = Clip("notforjob", 2.0f);
  a.spotted_sound = Clip("alert");
  a.open_fire = Clip("openfire");
  a.you_are_notgood = Clip("notgood");
  a.shoot_for_head = Clip("shoothead");
  a.try_again = Clip("tryagain");
  a.try_some_time = Clip("trylater");
  a.fire_sound = Clip("gunfire");
  // Differs from the fixed scales 1, 2, 3 and 5, so a play at 0.7 shows that this setting was
  // used.
  a.generic_vol = 0.7f;
}

TEST(interactive_sound_player, TagsItselfAndTakesItsOwnSource) {
  Rig r(FillOne);
  EXPECT_EQ(r.w.FindWithTag("interactive_sound"), r.obj);
  EXPECT_EQ(r.b->audio_player.get(), r.source);
}

// Each line multiplies the source's volume by its own scale and does not stop at 1: at source
// volume 0.5, a scale of 5 is recorded as 2.5 and the generic 0.7 as 0.35.
TEST(interactive_sound_player, EachLayeredLinePlaysItsClipAtItsScale) {
  struct Case {
    const char* op;
    const char* clip;
    float scale;
  } cases[] = {
      {"play_enemy_die_sound", "die", 5},      {"play_fail", "fail", 1},
      {"play_success", "success", 1},          {"play_looser", "looser", 1},
      {"play_mission_accomplished", "accom", 5}, {"play_random_military_sound", "military", 1},
      {"play_request_air_support", "air", 1},  {"play_generic_mission_fail", "failed", 2},
      {"play_you_spotted", "spotted_you", 2},  {"play_dont_waste_bulet", "waste", 2},
      {"play_golden_shot", "golden", 2},       {"play_head_shot", "head", 1},
      {"play_kill_em_all", "kill", 2},         {"play_kill_them_all", "kill", 2},
      {"barrel_shot_sound", "barrel", 1},      {"heli_destroy_sound_func", "heli", 3},
      {"play_open_fire", "openfire", 0.7f},    {"play_youare_notforjob", "notforjob", 0.7f},
      {"play_youare_notgood", "notgood", 0.7f}, {"play_shoot_for_head", "shoothead", 0.7f},
      {"play_try_again", "tryagain", 0.7f},    {"try_some_othertime", "trylater", 0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // A new rig for each line, since a clip still sounding from the line before would hold back
    // the golden shot and queue the remarks.
    Rig r(FillOne);
    r.source->volume = 0.5f;
    ASSERT_TRUE(r.w.SendMessage(*r.obj, c.op));
    ASSERT_EQ(r.Clips(), std::vector<std::string>{c.clip});
    EXPECT_TRUE(r.source->plays()[0].oneShot);
    EXPECT_FLOAT_EQ(r.source->plays()[0].volume, 0.5f * c.scale);
  }
}

TEST(interactive_sound_player, TheCountAnnouncementPlaysOnlyASetClipInRange) {
  // The list has three places: 1 is the empty one in the middle, 3 is just past the end and -1
  // lies before the start. Those three must log the warning and play nothing.
  struct Case {
    int no;
    const char* clip;  // null: nothing plays and the line is logged
  } cases[] = {{0, "left0"}, {2, "left2"}, {1, nullptr}, {3, nullptr}, {-1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.no);
    Rig r(FillOne);
    r.obj->SendMessage("play_mans_left", c.no);
    const bool logged = r.w.log().Contains(LogLevel::Warning, "check mans left array! there is a problem");
    if (c.clip) {
      ASSERT_EQ(r.Clips(), std::vector<std::string>{c.clip});
      EXPECT_FLOAT_EQ(r.source->plays()[0].volume, 0.7f);
      EXPECT_FALSE(logged);
    } else {
      EXPECT_TRUE(r.Clips().empty());
      EXPECT_TRUE(logged);
    }
  }
}

// Calls must be accepted while muted, yet leave no play, no waiting remark and no current clip, so
// nothing held back can burst out once sound returns. play_mans_left is sent apart from the list
// because it takes a number.
TEST(interactive_sound_player, MutedNothingPlaysOrQueuesButTheWaveLineStillDraws) {
  const char* ops[] = {"play_enemy_die_sound", "play_fail", "play_success", "play_looser",
                       "play_mission_accomplished", "play_open_fire", "play_random_military_sound",
                       "play_request_air_support", "play_under_heavyfire", "play_spotted_sound",
                       "play_generic_mission_fail", "play_wave_sound", "play_youare_notforjob",
                       "play_you_spotted", "play_youare_notgood", "play_dont_waste_bulet", "play_golden_shot",
                       "play_head_shot", "play_kill_em_all", "play_kill_them_all", "play_shoot_for_head",
                       "play_try_again", "try_some_othertime", "barrel_shot_sound", "play_fire_sound",
                       "heli_destroy_sound_func"};
  Rig r(FillOne);
  GameManager1::isSoundMute = true;
  for (const char* op : ops) EXPECT_TRUE(r.w.SendMessage(*r.obj, op)) << op;
  r.obj->SendMessage("play_mans_left", 0);
  EXPECT_TRUE(r.Clips().empty());
  EXPECT_FALSE(r.b->is_queued);
  EXPECT_EQ(r.b->current_clip, nullptr);

  // The muted wave line takes the first queued draw; the next one gets the second.
  r.w.random().QueueInts({1, 2});
  r.b->play_wave_sound();
  GameManager1::isSoundMute = false;
  r.b->play_wave_sound();
  // The muted call used up the 1, so this one drew the 2. Hearing wave1 here would mean that the
  // muted call returned before drawing.
  EXPECT_EQ(r.Clips(), std::vector<std::string>{"wave2"});
}

// The queue path: (seconds of game time to step, remark to queue), and when each remark starts.
TEST(interactive_sound_player, TheQueueHoldsOneRemarkForTheWholeLengthOfTheOneSounding) {
  // Time is stepped first and the remark given after it; a null remark just lets the time pass.
  struct Action {
    double step;
    const char* remark;
  };
  // Seconds since the test began, listed in the order the clips start, which need not be the order
  // they were given.
  struct Start {
    const char* clip;
    double at;
  };
  // Each remark lasts 1 second. In the first case b comes at 0.1 and waits a's full second, until
  // 1.1; c comes at 0.2, finds the one place taken and plays at once. In the last case b comes at
  // 0.5 and starts at 1.5, although a was over at 1.0.
  struct Case {
    const char* name;
    std::vector<Action> actions;
    std::vector<Start> starts;
  } cases[] = {
      {"three in a row: the second waits, the third plays over the first",
       {{0, "a"}, {0.1, "b"}, {0.1, "c"}, {2.0, nullptr}},
       {{"a", 0}, {"c", 0.2}, {"b", 1.1}}},
      {"after the previous has finished, at once",
       {{0, "a"}, {1.5, "b"}, {2.0, nullptr}},
       {{"a", 0}, {"b", 1.5}}},
      {"the wait is the whole length, not what is left",
       {{0, "a"}, {0.5, "b"}, {2.0, nullptr}},
       {{"a", 0}, {"b", 1.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r(FillOne);
    // The rig has already run a frame, so start times are measured from here and not from zero.
    const double t0 = r.w.audioTime();
    for (const Action& a : c.actions) {
      r.w.StepSeconds(a.step);
      if (a.remark) r.b->generic_player(Clip(a.remark, 1.0f));
    }
    const auto& plays = r.source->plays();
    ASSERT_EQ(plays.size(), c.starts.size());
    for (size_t i = 0; i < plays.size(); ++i) {
      EXPECT_EQ(plays[i].clip, c.starts[i].clip) << i;
      // A wait ends on a frame, so a start may be off by one frame of a sixtieth of a second, plus
      // rounding.
      EXPECT_NEAR(plays[i].at - t0, c.starts[i].at, 1.0 / 60 + 1e-6) << i;
      EXPECT_FLOAT_EQ(plays[i].volume, 0.7f);
    }
    EXPECT_FALSE(r.b->is_queued);
  }
}

TEST(interactive_sound_player, AQueuedRemarkWaitsInGameTimeAndThenBecomesTheCurrentOne) {
  Rig r(FillOne);
  r.b->generic_player(Clip("a", 1.0f));
  r.b->generic_player(Clip("b", 1.0f));
  EXPECT_TRUE(r.b->is_queued);
  r.w.SetTimeScale(0);  // paused: the voice runs out on the audio clock, the wait does not
  r.w.StepSeconds(3);
  // Three seconds on the audio clock are far beyond a's length, so b still being held shows that
  // the wait is counted in game time.
  EXPECT_EQ(r.Clips(), std::vector<std::string>{"a"});
  r.w.SetTimeScale(1);
  // Slightly more than the 1 second wait, to leave room for the frame on which it ends.
  r.w.StepSeconds(1.05);
  EXPECT_EQ(r.Clips(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(r.b->current_clip->name, "b");
}

TEST(interactive_sound_player, SpottedPlaysTheAlertTwiceAndGoldenShotWaitsForSilence) {
  Rig r(FillOne);
  r.b->play_spotted_sound();
  // One call gives two plays, the first at the generic 0.7 and the second at full volume.
  ASSERT_EQ(r.Clips(), (std::vector<std::string>{"alert", "alert"}));
  EXPECT_FLOAT_EQ(r.source->plays()[0].volume, 0.7f);
  EXPECT_FLOAT_EQ(r.source->plays()[1].volume, 1.0f);
  r.b->play_golden_shot();
  EXPECT_EQ(r.source->plays().size(), 2u) << "skipped while the voice source sounds";
  // Outlasts the 1 second alert, so the source is silent and the golden shot may play.
  r.w.StepSeconds(1.1);
  r.b->play_golden_shot();
  EXPECT_EQ(r.Clips().back(), "golden");

  Rig heavy(FillOne);
  heavy.b->play_under_heavyfire();
  EXPECT_EQ(heavy.Clips(), (std::vector<std::string>{"notforjob", "heavy"}));
  // Both clips sound at once, but only notforjob went through the remark path; heavy is layered on
  // top and does not become the current clip.
  EXPECT_EQ(heavy.b->current_clip->name, "notforjob");
}

// One in three of 3000 calls is about 1000 plays, with a standard deviation near 26. The limits of
// 850 and 1150 lie more than five deviations away, so chance alone practically never fails the
// test.
TEST(interactive_sound_player, DistantGunfireSoundsAboutOneCallInThreeAtVaryingLoudness) {
  Rig r(FillOne);
  constexpr int kCalls = 3000;
  for (int i = 0; i < kCalls; ++i) r.b->play_fire_sound();
  const auto& plays = r.source->plays();
  EXPECT_GT(plays.size(), 850u);
  EXPECT_LT(plays.size(), 1150u);
  float lo = 1, hi = 0;
  for (const AudioPlay& p : plays) {
    lo = std::min(lo, p.volume);
    hi = std::max(hi, p.volume);
  }
  EXPECT_GE(lo, 0.01f);
  EXPECT_LE(hi, 0.5f);
  // The two checks above keep the loudness within 0.01 to 0.5; this one and the next require it to
  // come near both ends, which a constant or narrow loudness would not.
  EXPECT_LT(lo, 0.05f);
  EXPECT_GT(hi, 0.45f);
}

// The rig is left unfilled, so the lists are empty and the single clips null. Picking from an
// empty list must not index into it, and a null clip must not reach the source as a play.
TEST(interactive_sound_player, EmptyListsAndMissingClipsPlayNothing) {
  Rig r;
  for (const char* op : {"play_mission_accomplished", "play_wave_sound", "play_head_shot", "play_open_fire",
                         "play_golden_shot", "play_enemy_die_sound"})
    r.obj->SendMessage(op);
  EXPECT_TRUE(r.Clips().empty());
}

}  // namespace
}  // namespace ws::test
