/*
 * Checks two components side by side. Animator records which state was asked for and over what
 * transition, while Animation plays named clips that run out in game time. Both refuse unknown
 * names with a warning that names the object, and keep what they had before. The Animation tests
 * share the Crate fixture and advance its world frame by frame, at 60 frames a second.
 */
#include <gtest/gtest.h>

#include "platform/World.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"

namespace ws {
namespace {

TEST(Animator, RecordsTheStateAskedForAndRefusesUnknownOnes) {
  World w;
  auto& o = w.CreateObject("open_button");
  Animator& a = o.AddComponent<Animator>();
  // The list of states is still empty here, and any name is then accepted. Filling it below turns
  // the name check on.
  EXPECT_TRUE(a.Play("Idle"));
  EXPECT_EQ(a.currentState(), "Idle");
  // Play switches without a transition, so it leaves a duration of 0 where CrossFade stores the
  // one it was given.
  EXPECT_EQ(a.transitionDuration(), 0);
  EXPECT_TRUE(a.CrossFade("Pulse", 0.25f));
  EXPECT_EQ(a.currentState(), "Pulse");
  EXPECT_FLOAT_EQ(a.transitionDuration(), 0.25f);

  a.states = {"Idle", "Pulse"};
  // The refused name differs from a known one only in its first letter, so the lookup is
  // case-sensitive.
  EXPECT_FALSE(a.CrossFade("pulse", 1));
  EXPECT_EQ(a.currentState(), "Pulse") << "an unknown state changes nothing";
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Animator on open_button has no state named 'pulse'"));

  a.set_enabled(false);
  EXPECT_FALSE(a.isActiveAndEnabled());
}

// An object with a half-second clip and a looping one. The fields are set between BeginBuild and
// EndBuild so that they are in place before the component wakes; with playAutomatically off, each
// test starts in silence.
struct Crate {
  World w;
  Animation* anim;
  Crate() {
    w.BeginBuild();
    auto& o = w.CreateObject("crate");
    anim = &o.AddComponent<Animation>();
    anim->AddClip("open", 0.5f);
    anim->AddClip("glow", 1.0f, true);
    anim->clip = "open";
    anim->playAutomatically = false;
    w.EndBuild();
  }
};

TEST(Animation, ClipsPlayForTheirLengthInGameTime) {
  Crate c;
  EXPECT_FALSE(c.anim->isPlaying());
  ASSERT_TRUE(c.anim->Play("open"));
  // Half a second is 30 frames: after 29 the clip is still playing, and the single step that
  // follows ends it.
  c.w.StepFrames(29);
  EXPECT_TRUE(c.anim->IsPlaying("open"));
  EXPECT_FALSE(c.anim->IsPlaying("glow"));
  c.w.Step();
  EXPECT_FALSE(c.anim->isPlaying()) << "half a second is over";

  c.anim->Play("open");
  c.w.SetTimeScale(0);
  // Two seconds of frames pass, four times the clip's length, yet it does not end because game
  // time stands still.
  c.w.StepFrames(120);
  EXPECT_TRUE(c.anim->isPlaying()) << "frozen with the game";
  c.w.SetTimeScale(1);

  ASSERT_TRUE(c.anim->CrossFade("glow"));
  EXPECT_EQ(c.anim->current(), "glow");
  // No length was passed to CrossFade, so this is its default.
  EXPECT_FLOAT_EQ(c.anim->fadeLength(), 0.3f);
  c.w.StepSeconds(5);
  EXPECT_TRUE(c.anim->isPlaying()) << "a loop plays until stopped";
  c.anim->Stop();
  EXPECT_FALSE(c.anim->isPlaying());

  EXPECT_FALSE(c.anim->CrossFade("fade_in"));
  EXPECT_TRUE(c.w.log().Contains(LogLevel::Warning, "Animation on crate has no clip named 'fade_in'"));
  // The refused fade leaves the last accepted clip as the current one, although it has been
  // stopped.
  EXPECT_EQ(c.anim->current(), "glow");
}

TEST(Animation, PlaysAutomaticallyWhenEnabledAndStopsWhenSwitchedOff) {
  Crate c;
  c.anim->playAutomatically = true;
  // The component was already enabled when the flag changed, so it is switched off and on again to
  // make it start the default clip.
  c.anim->set_enabled(false);
  c.anim->set_enabled(true);
  EXPECT_TRUE(c.anim->IsPlaying("open"));
  c.anim->gameObject().SetActive(false);
  EXPECT_FALSE(c.anim->isPlaying());
}

}  // namespace
}  // namespace ws
