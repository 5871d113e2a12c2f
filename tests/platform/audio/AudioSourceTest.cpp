/*
 * Checks what an AudioSource plays, for how long and what it records about it. A source has one
 * main clip, with a position that can loop, and any number of one-shots layered over it; isPlaying
 * covers both, while time() follows only the main clip. Lengths run on real time, so the game's
 * time scale does not matter. Each start is added to plays() and sent to the world's trace sink,
 * which lets the tests check sounds without an audio device.
 */
#include <gtest/gtest.h>

#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"

namespace ws {
namespace {

// Places the source on a child named "voice" under "speaker", so that tests can switch the parent
// off and see full object paths in the trace. The source wakes at EndBuild, with its clip and
// playOnAwake already set.
struct Speaker {
  World w;
  AudioSource* src;
  explicit Speaker(AudioClipPtr clip = nullptr, bool play_on_awake = false) {
    auto& o = w.CreateObject("speaker");
    w.BeginBuild();  // set the fields before the source wakes, as a scene does
    auto& obj = w.CreateObject("voice", &o);
    src = &obj.AddComponent<AudioSource>();
    src->clip = std::move(clip);
    src->playOnAwake = play_on_awake;
    w.EndBuild();
  }
};

// Clips with a name and a length are enough here, as no samples are mixed. The three lengths
// differ so that a test can tell which sound is still running.
const AudioClipPtr kOneSecond = AudioClip::Make("announce", 1.0f);
const AudioClipPtr kClick = AudioClip::Make("click", 0.25f);
const AudioClipPtr kLong = AudioClip::Make("gunfire", 3.0f);

TEST(AudioSource, PlaysForTheClipLengthOnRealTimeWhateverTheTimeScale) {
  for (float scale : {1.0f, 0.0f, 0.5f}) {
    Speaker s(kOneSecond);
    s.w.SetTimeScale(scale);
    s.src->Play();
    EXPECT_TRUE(s.src->isPlaying()) << scale;
    // One second is 60 frames, so 59 of them stop just short of the end. At time scale 0 this also
    // shows that a paused game does not hold the sound.
    s.w.StepFrames(59);
    EXPECT_TRUE(s.src->isPlaying()) << "just before the end, time scale " << scale;
    EXPECT_NEAR(s.src->time(), 59.0 / 60, 1e-4) << scale;
    s.w.Step();
    EXPECT_FALSE(s.src->isPlaying()) << "over after one second, time scale " << scale;
    EXPECT_EQ(s.src->time(), 0) << scale;
  }
}

TEST(AudioSource, OneShotsLayerOverTheClipAndAreRecorded) {
  Speaker s(kOneSecond);
  s.src->volume = 0.8f;
  s.src->Play();
  s.w.StepFrames(6);
  // A scale above 1 is accepted and not capped: 0.8 * 2.0 is recorded as 1.6.
  s.src->PlayOneShot(kLong, 2.0f);
  s.src->PlayOneShot(kClick, 0.5f);
  ASSERT_EQ(s.src->plays().size(), 3u);
  const AudioPlay& a = s.src->plays()[0];
  const AudioPlay& b = s.src->plays()[1];
  const AudioPlay& c = s.src->plays()[2];
  EXPECT_EQ(a.clip, "announce");
  EXPECT_FALSE(a.oneShot);
  EXPECT_FLOAT_EQ(a.volume, 0.8f);
  EXPECT_EQ(b.clip, "gunfire");
  EXPECT_TRUE(b.oneShot);
  EXPECT_FLOAT_EQ(b.volume, 1.6f) << "volume times the scale";
  EXPECT_FLOAT_EQ(c.volume, 0.4f);
  // Six frames at 60 a second are 0.1 s. The start times are compared by their difference, so it
  // does not matter what the clock read at the first play.
  EXPECT_NEAR(b.at - a.at, 0.1, 1e-9);
  EXPECT_EQ(s.src->clip, kOneSecond) << "a one-shot leaves the clip alone";
  EXPECT_NEAR(s.src->time(), 0.1, 1e-6) << "the clip was not restarted";

  // The clock now stands 1.6 s after the first play: the one-second clip has ended, but the
  // three-second one-shot, begun at 0.1 s, lasts until 3.1 s. The next 1.5 s bring the clock to
  // that point.
  s.w.StepSeconds(1.5);  // the clip is over, the long one-shot is not
  EXPECT_TRUE(s.src->isPlaying()) << "still sounding: the one-shot";
  EXPECT_EQ(s.src->time(), 0);
  s.w.StepSeconds(1.5);
  EXPECT_FALSE(s.src->isPlaying());
}

TEST(AudioSource, StopLoopMuteAndAChangedClip) {
  Speaker s(kOneSecond);
  s.src->loop = true;
  s.src->Play();
  s.src->PlayOneShot(kLong);
  s.w.StepSeconds(2.5);
  EXPECT_TRUE(s.src->isPlaying()) << "a loop goes on";
  // The position wraps with the loop: 2.5 s into a one-second clip is 0.5 s into its third round.
  EXPECT_NEAR(s.src->time(), 0.5, 1e-4);
  s.src->Stop();
  EXPECT_FALSE(s.src->isPlaying()) << "stop silences the clip and the one-shots";

  s.src->loop = false;
  s.src->mute = true;
  s.src->Play();
  EXPECT_TRUE(s.src->isPlaying()) << "muted still plays";
  EXPECT_TRUE(s.src->plays().back().muted);
  // Assigning another clip ends the old sound without a call to Stop and does not start the new
  // one; that takes another Play.
  s.src->clip = kClick;
  EXPECT_FALSE(s.src->isPlaying()) << "another clip assigned: the old one no longer plays";
  s.src->Play();
  EXPECT_TRUE(s.src->isPlaying());
  EXPECT_EQ(s.src->plays().back().clip, "click");

  s.src->clip = nullptr;
  size_t before = s.src->plays().size();
  // A missing clip is ignored by both ways of playing: nothing is recorded and, unlike playing a
  // disabled source, no warning is logged.
  s.src->Play();
  s.src->PlayOneShot(nullptr);
  EXPECT_EQ(s.src->plays().size(), before) << "nothing to play, nothing played";
  EXPECT_EQ(s.w.log().Count(LogLevel::Warning), 0u);
}

TEST(AudioSource, PlayOnAwakeAndSwitchingOff) {
  Speaker s(kLong, true);
  ASSERT_EQ(s.src->plays().size(), 1u) << "plays when it wakes";
  EXPECT_TRUE(s.src->isPlaying());
  // Switches the parent and not the source's own object, to show that the source follows the state
  // of its whole hierarchy.
  GameObject& speaker = *s.src->gameObject().parent();
  speaker.SetActive(false);
  EXPECT_FALSE(s.src->isPlaying()) << "a parent switched off silences it";
  s.src->Play();
  // The refused play must not be recorded, so the count stays at the one start made on waking.
  EXPECT_EQ(s.src->plays().size(), 1u);
  EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "Can not play a disabled audio source (voice)"));
  speaker.SetActive(true);
  EXPECT_EQ(s.src->plays().size(), 2u) << "and plays again when shown again";
  s.src->set_enabled(false);
  EXPECT_FALSE(s.src->isPlaying());

  Speaker quiet(kLong, false);
  EXPECT_TRUE(quiet.src->plays().empty());
  EXPECT_FALSE(quiet.src->isPlaying());
}

TEST(AudioSource, EveryStartIsTracedWithWhatWouldBeHeard) {
  Speaker s(kOneSecond);
  TraceCollector trace;
  // The sink is set after the source was built, so the trace holds just the starts made below.
  s.w.traceSink = &trace;
  s.src->volume = 0.5f;
  s.src->Play();
  s.src->mute = true;
  s.src->PlayOneShot(kClick, 0.8f);
  const auto played = trace.Named("sound_played");
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0]["source"], "speaker/voice");
  EXPECT_EQ(played[0]["clip"], "announce");
  EXPECT_EQ(played[0]["scale"], 1.0);
  EXPECT_EQ(played[0]["volume"], 0.5);
  EXPECT_EQ(played[0]["muted"], false);
  EXPECT_EQ(played[0]["one_shot"], false);
  EXPECT_EQ(played[1]["clip"], "click");
  EXPECT_EQ(played[1]["scale"], 0.8);
  // The traced volume is the source volume times the scale, 0.5 * 0.8 = 0.4. Muting is reported
  // beside it and does not turn the volume into 0.
  EXPECT_EQ(played[1]["volume"], 0.4);
  EXPECT_EQ(played[1]["muted"], true);
  EXPECT_EQ(played[1]["one_shot"], true);
  EXPECT_EQ(played[1]["length"], 0.25);
}

}  // namespace
}  // namespace ws
