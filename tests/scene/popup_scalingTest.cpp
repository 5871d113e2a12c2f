/*
 * Checks a pop-up that grows from a start size to a final one and then switches its follow-ups on,
 * paced by speed or by the length of a hit sound. PopRig sets up the badge and counts plays and
 * effects, while the tests step the world and read incrementStep as progress. Hiding and showing
 * the badge starts a new run, and whether sound plays depends on the static mute flag when the
 * badge is enabled.
 */
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "platform/ExpectVector.h"
#include "promotion/Custom_Interstitial.h"
#include "scene/popup_scaling.h"
#include "startup/GameManager1.h"

namespace ws::test {
namespace {

struct PopRig {
  World world;
  GameObject& badge;
  popup_scaling& pop;
  AudioSource& source;
  Followers next{world, 1};
  int effects = 0;
  ObjectRef effect;
  // The badge is active while its fields are filled. With start_active false it is hidden at the
  // end, so a test can change global state first and then enable a fully wired badge.
  explicit PopRig(float hit_seconds = 0, bool start_active = true) : badge(world.CreateObject("Badge")),
      pop(badge.AddComponent<popup_scaling>()), source(badge.AddComponent<AudioSource>()) {
    badge.transform().set_position({3, 4, 5});
    pop.curve = Straight();
    pop.initial_scale_factor = 0.2f;
    pop.final_scale_factor = 1.5f;
    pop.next_obj = next.refs;
    // Off, so that hits() counts just the plays the component asks for.
    source.playOnAwake = false;
    if (hit_seconds > 0) {
      pop.is_sound_depended = true;
      pop.hit_sound = AudioClip::Make("hit", hit_seconds);
      // The callback captures this, so a PopRig must not be copied or moved once built.
      pop.sound_end_effect = Template{"Sparks", [this](GameObject& fx) {
                                        ++effects;
                                        effect = fx;
                                      }};
    }
    if (!start_active) badge.SetActive(false);
  }
  size_t hits() const { return source.plays().size(); }
  void Reshow() {
    badge.SetActive(false);
    badge.SetActive(true);
  }
};

TEST(popup_scaling, ScalesFromTheStartSizeToTheFinalOneThenSwitchesTheFollowUpsOn) {
  PopRig rig;
  rig.world.Step();
  EXPECT_FLOAT_EQ(rig.badge.transform().localScale().z, 0.2f) << "the curve gives nothing at progress 0";
  rig.world.Step();
  EXPECT_TRUE(rig.next.all(false));
  EXPECT_GT(rig.badge.transform().localScale().x, 0.2f);
  // One frame of progress on the straight curve gives about 0.2 + 1.3/60 = 0.22.
  EXPECT_LT(rig.badge.transform().localScale().x, 0.3f);
  int on = FramesUntil(rig.world, [&] { return rig.next.all(true); });
  // The 2 stands for the two frames already stepped above.
  EXPECT_NEAR(on + 2, 61, 1) << "progress 1 after a second at speed 1";
  ExpectNear(rig.badge.transform().localScale(), {1.5f, 1.5f, 1.5f}, "final", 1e-4f);
  EXPECT_EQ(rig.hits(), 0u);
  rig.next.refs[0]->SetActive(false);
  rig.world.StepFrames(3);
  EXPECT_TRUE(rig.next.all(false)) << "switched on once per run";
  rig.Reshow();
  // No step since the showing, so the size and progress were reset by the enabling itself.
  EXPECT_FLOAT_EQ(rig.badge.transform().localScale().y, 0.2f);
  EXPECT_EQ(rig.pop.incrementStep, 0);
}

TEST(popup_scaling, PausedOrBehindTheHouseInterstitialItStillAdvances) {
  struct Case {
    float time_scale;
    bool interstitial;
    int frames;
  };
  // 0.03 a frame while paused: 34 frames to progress 1; the interstitial does not hold it.
  for (Case c : {Case{0, false, 34}, Case{0.05f, false, 33}, Case{1, true, 60}}) {
    SCOPED_TRACE(c.time_scale);
    PopRig rig;
    // At time scale 0.05 a frame adds 0.05/60 + 0.03, about 0.0308, which reaches 1 in 33 frames.
    rig.world.SetTimeScale(c.time_scale);
    Custom_Interstitial::custom_ins_started = c.interstitial;
    int frames = FramesUntil(rig.world, [&] { return rig.pop.incrementStep >= 1; });
    EXPECT_NEAR(frames, c.frames, 1);
  }
}

TEST(popup_scaling, ATwoSecondHitSoundHitsAtAFifthOfASecondAndEndsAtTwo) {
  PopRig rig(2.0f);
  int hit = FramesUntil(rig.world, [&] { return rig.hits() > 0; });
  EXPECT_NEAR(hit, 12, 1) << "progress 0.1 of the sound's 2 seconds";
  EXPECT_EQ(rig.effects, 1);
  ASSERT_TRUE(rig.effect);
  ExpectNear(rig.effect->transform().position(), {3, 4, -22}, "the effect at the object's x and y, at its depth", 1e-4f);
  EXPECT_EQ(rig.source.plays()[0].clip, "hit");
  // The hit clears this flag, which is why the later showing takes 60 frames at speed 1 and not
  // the sound's 120.
  EXPECT_FALSE(rig.pop.is_sound_depended);
  int end = hit + FramesUntil(rig.world, [&] { return rig.pop.incrementStep >= 1; });
  EXPECT_NEAR(end, 120, 1);
  EXPECT_EQ(rig.hits(), 1u);

  rig.Reshow();  // later showings keep to speed and make no hit
  EXPECT_NEAR(FramesUntil(rig.world, [&] { return rig.pop.incrementStep >= 1; }), 60, 1);
  EXPECT_EQ(rig.hits(), 1u);
  EXPECT_EQ(rig.effects, 1);
}

TEST(popup_scaling, AShowingBeforeTheHitSoundsItAtOnceAndAgainAtTheHit) {
  PopRig rig(2.0f);
  // Five frames of a two-second sound are progress 5/120, about 0.04, still short of the hit at
  // 0.1.
  rig.world.StepFrames(5);
  EXPECT_EQ(rig.hits(), 0u) << "the first start waits for the hit point";
  rig.Reshow();
  EXPECT_EQ(rig.hits(), 1u) << "at once on enabling";
  // The showing set progress back to 0, so the hit is due about 12 frames on, inside the limit of
  // 30. The effect belongs to the hit and not to the sound on enabling, hence one effect for two
  // plays.
  FramesUntil(rig.world, [&] { return rig.hits() == 2; }, 30);
  EXPECT_EQ(rig.hits(), 2u);
  EXPECT_EQ(rig.effects, 1);
}

TEST(popup_scaling, WhileSoundIsMutedNothingSoundsAndSpeedPacesIt) {
  PopRig rig(2.0f, false);
  // Set while the badge is still hidden, so that its showing already finds the sound muted.
  GameManager1::isSoundMute = true;
  rig.badge.SetActive(true);
  EXPECT_NEAR(FramesUntil(rig.world, [&] { return rig.pop.incrementStep >= 1; }), 60, 1);
  rig.Reshow();
  // Longer than a whole run of 60 frames, so a hit at any progress would have been counted.
  rig.world.StepFrames(70);
  EXPECT_EQ(rig.hits(), 0u);
  EXPECT_EQ(rig.effects, 0);
  EXPECT_TRUE(rig.pop.is_sound_depended) << "the hit waits for a showing with sound";
  GameManager1::isSoundMute = false;
  rig.Reshow();
  EXPECT_EQ(rig.hits(), 1u);
  // Just past the 12 frames to the hit, now paced by the sound again.
  rig.world.StepFrames(14);
  EXPECT_EQ(rig.hits(), 2u);
  EXPECT_EQ(rig.effects, 1);
}

}  // namespace
}  // namespace ws::test
