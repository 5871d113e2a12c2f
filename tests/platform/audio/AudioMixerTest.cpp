/*
 * Checks the path from audio sources to output samples. CollectVoices lists what a world's enabled
 * sources are playing, SumVoices adds those voices at a given time on the audio clock, and
 * MixVoices passes that sum through SoftClip so that it stays within range. The tables use a rate
 * of 100 Hz, so one frame is 0.01 s and the expected samples can be worked out by hand. Start
 * times are absolute clock times, which is how a voice is read from its middle or found to have
 * ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

namespace ws {
namespace {

// Builds a clip straight from interleaved samples. A negative length means that it is derived from
// the samples; any other value is kept as stated, which lets a test make the two disagree.
AudioClipPtr Clip(std::vector<float> samples, int frequency = 100, int channels = 1, float length = -1) {
  auto c = std::make_shared<AudioClip>();
  c->name = "clip";
  c->frequency = frequency;
  c->channels = channels;
  // Divides by the channel count first, because samples are interleaved: four stereo samples at
  // 100 Hz are two frames, or 0.02 s. This must come before the samples are moved out below, or
  // the size would no longer be theirs.
  c->length = length >= 0 ? length : static_cast<float>(samples.size() / channels) / frequency;
  c->samples = std::move(samples);
  return c;
}

MixVoice Voice(AudioClipPtr clip, double start = 0, float volume = 1, bool loop = false, bool mute = false) {
  return MixVoice{std::move(clip), start, volume, loop, mute};
}

// Shared by several rows: a constant level shows up volume errors, while the ramp has a different
// value at each position and so shows which sample was read.
const auto kFlat = Clip(std::vector<float>(8, 0.8f));
const auto kRamp = Clip({0.0f, 0.1f, 0.2f, 0.3f});

struct MixCase {
  std::string name;
  std::vector<MixVoice> voices;
  // The clock time of the first output frame, on the same clock as each voice's start.
  double from;
  int channels;
  std::vector<float> expected;  // frames at 100 Hz, interleaved
};

TEST(AudioMixer, SumsVoicesOnTheAudioClock) {
  // Three rows worked through: the ramp loop lasts 0.04 s, so at 10.02 s it has made 250 full
  // rounds and is 0.02 s into the next, at sample 2. A 50 Hz clip is read at positions 0, 0.5, 1,
  // 1.5; past the last sample a one-shot holds its value, while a loop blends towards its first,
  // giving 0.2 between 0.4 and 0. The stated length of 0.02 s ends a clip after two of its four
  // samples.
  const std::vector<MixCase> cases = {
      {"volume scales the samples", {Voice(kFlat, 0, 0.5f)}, 0, 1, {0.4f, 0.4f, 0.4f}},
      {"a muted voice is silent", {Voice(kFlat, 0, 1, false, true)}, 0, 1, {0, 0, 0}},
      {"two one-shots add up",
       {Voice(Clip({0.3f, 0.3f})), Voice(Clip({0.4f, -0.2f}))}, 0, 1, {0.7f, 0.1f, 0}},
      {"a sum past full scale is left for the master bus",
       {Voice(Clip({0.8f, -0.8f})), Voice(Clip({0.7f, -0.7f}))}, 0, 1, {1.5f, -1.5f}},
      {"a loop wraps to its first sample", {Voice(kRamp, 0, 1, true)}, 0, 1,
       {0, 0.1f, 0.2f, 0.3f, 0, 0.1f, 0.2f}},
      {"a loop started long ago is read at its place", {Voice(kRamp, 0, 1, true)}, 10.02, 1, {0.2f, 0.3f, 0}},
      {"a clip starts at its start and stops at its end", {Voice(kRamp, 0.02)}, 0, 1,
       {0, 0, 0, 0.1f, 0.2f, 0.3f, 0, 0}},
      {"a clip that has ended adds nothing", {Voice(kRamp, 0)}, 0.04, 1, {0, 0}},
      {"a clip read from its middle", {Voice(kRamp, 0)}, 0.02, 1, {0.2f, 0.3f, 0}},
      {"the stated length cuts longer samples", {Voice(Clip({0.5f, 0.5f, 0.5f, 0.5f}, 100, 1, 0.02f))}, 0, 1,
       {0.5f, 0.5f, 0, 0}},
      {"a slower clip is stretched between its samples", {Voice(Clip({0.0f, 1.0f}, 50))}, 0, 1,
       {0, 0.5f, 1.0f, 1.0f, 0}},
      {"a stretched loop blends its last sample into its first", {Voice(Clip({0.0f, 0.4f}, 50), 0, 1, true)}, 0, 1,
       {0, 0.2f, 0.4f, 0.2f, 0, 0.2f}},
      {"mono goes to both stereo channels", {Voice(Clip({0.25f, 0.5f}))}, 0, 2, {0.25f, 0.25f, 0.5f, 0.5f, 0, 0}},
      {"stereo to mono is the mean", {Voice(Clip({0.2f, 0.6f, -0.4f, 0.0f}, 100, 2))}, 0, 1, {0.4f, -0.2f, 0}},
      {"stereo keeps its sides", {Voice(Clip({0.2f, 0.6f}, 100, 2))}, 0, 2, {0.2f, 0.6f, 0, 0}},
      {"a voice without samples is silent", {Voice(Clip({})), Voice(nullptr)}, 0, 1, {0, 0}},
  };
  for (const MixCase& c : cases) {
    std::vector<float> out(c.expected.size(), 9.0f);  // whatever was there is replaced
    // The buffer's size decides how much is mixed, and for stereo it counts both channels.
    // Trailing zeros in the expected values check that an ended voice leaves silence and not the
    // old content.
    SumVoices(c.voices, c.from, MixFormat{100, c.channels}, out);
    ASSERT_EQ(out.size(), c.expected.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-5) << c.name << ", sample " << i;
  }
}

TEST(AudioMixer, SoftClipPassesQuietSoundAndKeepsLoudSoundBelowFullScale) {
  // Everything up to half scale (a click, a line at the first-run volume) is untouched.
  for (float x = -0.5f; x <= 0.5f; x += 0.01f) EXPECT_FLOAT_EQ(SoftClip(x), x) << x;
  // Just past the knee the curve has not turned yet: no kink to hear.
  EXPECT_NEAR(SoftClip(0.52f), 0.52f, 1e-3);
  // Above it the curve rises, stays symmetric and never reaches full scale.
  float last = 0;
  // Growing by five per cent a step covers the bend closely near 0.5 and still reaches far beyond
  // full scale in few steps.
  for (float x = 0.5f; x <= 50.0f; x *= 1.05f) {
    const float y = SoftClip(x);
    EXPECT_GE(y, last) << x;
    EXPECT_LT(y, 1.0f) << x;
    EXPECT_FLOAT_EQ(SoftClip(-x), -y) << x;
    last = y;
  }
  EXPECT_GT(SoftClip(1.0f), 0.7f) << "a full-scale sample stays loud";
  // Infinity and NaN need checks of their own, as the loop cannot reach them: the first must stay
  // below full scale and the second must become silence.
  EXPECT_LT(SoftClip(std::numeric_limits<float>::infinity()), 1.0f);
  EXPECT_EQ(SoftClip(std::numeric_limits<float>::quiet_NaN()), 0.0f);

  // Two full-scale lines layered: the device gets their sum bent into range, not chopped.
  std::vector<float> a(100), b(100);
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = std::sin(0.3f * static_cast<float>(i));
    b[i] = std::sin(0.2f * static_cast<float>(i));
  }
  const std::vector<MixVoice> loud = {Voice(Clip(a)), Voice(Clip(b))};
  std::vector<float> sum(100), out(100);
  SumVoices(loud, 0, MixFormat{100, 1}, sum);
  MixVoices(loud, 0, MixFormat{100, 1}, out);
  // Makes sure that the input is really too loud; without a peak well above 1 the checks below
  // would pass even if nothing were bent.
  EXPECT_GT(*std::max_element(sum.begin(), sum.end()), 1.5f);
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_LT(std::fabs(out[i]), 1.0f) << i;
    // MixVoices must equal SoftClip applied to the finished sum. Clipping each voice before adding
    // would give other values and could still exceed full scale.
    EXPECT_FLOAT_EQ(out[i], SoftClip(sum[i])) << i;
  }
}

// What the world's sources are playing, as the output device reads it each frame.
TEST(AudioMixer, CollectsWhatEnabledSourcesPlay) {
  World w;
  auto music = Clip(std::vector<float>(100, 0.5f));
  auto click = Clip(std::vector<float>(10, 0.9f));
  auto& o = w.CreateObject("speaker");
  auto& src = o.AddComponent<AudioSource>();
  src.clip = music;
  src.loop = true;
  src.volume = 0.5f;
  src.Play();
  w.Step();
  src.PlayOneShot(click, 0.5f);
  // This source has a clip but is not told to play, and its object is switched off before
  // collecting, so it must add no voice.
  auto& off = w.CreateObject("off").AddComponent<AudioSource>();
  off.clip = music;
  w.Step();
  off.gameObject().SetActive(false);

  std::vector<MixVoice> voices;
  CollectVoices(w, voices);
  ASSERT_EQ(voices.size(), 2u) << "the clip and the one-shot of the enabled source";
  EXPECT_EQ(voices[0].clip, music);
  EXPECT_TRUE(voices[0].loop);
  EXPECT_FLOAT_EQ(voices[0].volume, 0.5f);
  EXPECT_EQ(voices[1].clip, click);
  EXPECT_FALSE(voices[1].loop);
  EXPECT_FLOAT_EQ(voices[1].volume, 0.25f) << "source volume times the scale";
  // The one-shot began one frame ago. Its start is recorded as a clock time, so it stays the same
  // while the clock moves on.
  EXPECT_NEAR(voices[1].start, w.audioTime() - w.frameSeconds(), 1e-9);

  // Mute follows the source as it is now; a stopped source and a spent one-shot are gone.
  src.mute = true;
  // Emptied before each further collection, so that the sizes below count a single pass.
  voices.clear();
  CollectVoices(w, voices);
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_TRUE(voices[0].mute && voices[1].mute);
  src.mute = false;
  // Steps past the end of the one-shot, which has ten samples at 100 Hz. The music remains because
  // it loops, until Stop removes it too.
  w.StepSeconds(0.2);
  voices.clear();
  CollectVoices(w, voices);
  EXPECT_EQ(voices.size(), 1u) << "the 0.1 s one-shot has ended";
  src.Stop();
  voices.clear();
  CollectVoices(w, voices);
  EXPECT_TRUE(voices.empty());
}

}  // namespace
}  // namespace ws
