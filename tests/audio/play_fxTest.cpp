/*
 * Runs play_fx on an AudioSource and checks which clip it hands over, how loud, and when it plays
 * nothing or plays muted. Fill gives each slot a differently named clip, so a recorded play can be
 * traced back to its slot by name. Effects are triggered by message name or by direct call, while
 * the sound switch and volume are statics on GameManager1 that the tests set just before
 * triggering.
 */
#include "audio/play_fx.h"

#include <gtest/gtest.h>

#include "AudioRig.h"
#include "audio/AudioPause.h"
#include "platform/Random.h"
#include "startup/GameManager1.h"

namespace ws::test {
namespace {

using FxRig = AudioRig<play_fx>;

void Fill(play_fx& fx) {
  fx.click = Clip("click");
  fx.back_btn = Clip("back");
  fx.buy_btn = Clip("buy");
  fx.upgrade_btn = Clip("upgrade");
  fx.weapon_equip_btn = Clip("equip");
  fx.medic_sound = Clip("medic");
  fx.request_air_strike = Clip("air");
  fx.open_fire = Clip("openfire");
  fx.mission_accomplish = {Clip("won0"), Clip("won1")};
  fx.under_heavy_fire = Clip("heavy");
  fx.player_killed = {Clip("dead0"), Clip("dead1")};
  fx.play_sound = Clip("play");
  fx.Lock = Clip("lock");
}

TEST(play_fx, EachMessagePlaysItsClipLayeredAtItsScale) {
  struct Case {
    const char* message;
    const char* clip;
    float scale;
  } cases[] = {
      {"Click", "click", 1},
      {"LockButton", "lock", 1},
      {"play_back_sound", "back", 0.8f},
      {"play_buy_sound", "buy", 0.8f},
      {"play_upgrade_sound", "upgrade", 0.8f},
      {"play_equip_sound", "equip", 0.8f},
      {"play_medic_sound", "medic", 0.3f},
      {"play_btn_pressed", "play", 0.3f},
      {"play_request_air_strike", "air", 1},
      {"play_open_fire_sound", "openfire", 1},
      {"play_mission_accomplish_sound", "won1", 1},
      {"play_under_heavy_fire", "heavy", 1},
      {"play_player_killed_sound", "dead1", 1},
      {"play_click_sound", "click", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    FxRig r(Fill);
    r.source->volume = 0.5f;
    // The queued 1 picks the second entry of the two-clip lists, hence "won1" and "dead1" in the
    // table.
    r.w.random().QueueInts({1});
    ASSERT_TRUE(r.w.SendMessage(*r.obj, c.message));
    ASSERT_EQ(r.Clips(), std::vector<std::string>{c.clip});
    EXPECT_TRUE(r.source->plays()[0].oneShot);
    // The scale multiplies the source's own volume: at 0.5, "back" is expected at 0.4 and "medic"
    // at 0.15.
    EXPECT_FLOAT_EQ(r.source->plays()[0].volume, 0.5f * c.scale);
  }
}

// Both conditions are needed for a skip: switched off at 0.5 still plays, and so does volume 0
// with the switch on. A negative volume counts as zero.
TEST(play_fx, OnlySwitchedOffSoundsAtVolumeZeroSkipTheEffect) {
  struct Case {
    bool switched_off;
    float volume;
    bool plays;
  } cases[] = {{false, 0.5f, true}, {true, 0.5f, true}, {false, 0.0f, true}, {true, 0.0f, false}, {true, -0.2f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.switched_off << " " << c.volume);
    FxRig r(Fill);
    GameManager1::isSoundMute = c.switched_off;
    GameManager1::sound_volume = c.volume;
    r.b->Click();
    EXPECT_EQ(r.source->plays().size(), c.plays ? 1u : 0u);
  }
}

TEST(play_fx, TheListSoundsDrawTheirVariantEvenWhenSkipped) {
  FxRig r(Fill);
  GameManager1::isSoundMute = true;
  GameManager1::sound_volume = 0;
  // The skipped call must use up the 0, leaving 1 for the second call. If it returned before
  // drawing, the second call would get the 0 and play "dead0".
  r.w.random().QueueInts({0, 1});
  r.b->play_player_killed_sound();
  GameManager1::isSoundMute = false;
  r.b->play_player_killed_sound();
  EXPECT_EQ(r.Clips(), std::vector<std::string>{"dead1"});
}

// With the camera's sound switch holder beside it, a switched-off sound plays muted even in
// the frame the switch was flipped.
TEST(play_fx, ASwitchFlippedThisFrameAlreadyMutesTheEffect) {
  World w;
  w.BeginBuild();
  GameObject& cam = w.CreateObject("cam");
  cam.AddComponent<AudioPause>();
  auto& source = cam.AddComponent<AudioSource>();
  source.playOnAwake = false;
  auto& fx = cam.AddComponent<play_fx>();
  Fill(fx);
  w.EndBuild();
  // A volume above zero keeps the switched-off click from being skipped, so it is recorded as a
  // muted play.
  GameManager1::sound_volume = 0.5f;
  w.Step();
  // No Step runs between the flip and the click, so the mute has to be applied as the effect
  // plays, not by a per-frame update.
  GameManager1::isSoundMute = true;
  fx.Click();
  GameManager1::isSoundMute = false;
  fx.Click();
  ASSERT_EQ(source.plays().size(), 2u);
  EXPECT_TRUE(source.plays()[0].muted);
  EXPECT_FALSE(source.plays()[1].muted);
}

}  // namespace
}  // namespace ws::test
