// The behaviours that make sources follow the saved volumes and switches: music_sound_on_off,
// AudioPause, ingame_music, FooterSound.
#include <gtest/gtest.h>

#include "AudioRig.h"
#include "audio/AudioPause.h"
#include "audio/FooterSound.h"
#include "audio/ingame_music.h"
#include "audio/music_sound_on_off.h"
#include "platform/SettingsStore.h"
#include "startup/GameManager1.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

// Two sources on the object: every one of them follows.
struct OnOffRig {
  World w;
  GameObject* obj;
  std::vector<AudioSource*> sources;
  music_sound_on_off* b;
  // The volume is saved before EndBuild because the behaviour reads it as it wakes. The behaviour
  // is added ahead of the sources and still finds both, since waking is held back until the build
  // ends. No frame is stepped here, which lets a test look at the state on waking and after the
  // first frame separately.
  OnOffRig(bool music, float saved) {
    w.prefs().SetFloat(music ? keys::kMusicValue : keys::kSoundValue, saved);
    w.BeginBuild();
    obj = &w.CreateObject("music");
    b = &obj->AddComponent<music_sound_on_off>();
    b->isMusic = music;
    b->victory_sound = Clip("victory");
    for (int i = 0; i < 2; ++i) {
      auto& s = obj->AddComponent<AudioSource>();
      s.playOnAwake = false;
      s.mute = true;  // a music source's mute is not this behaviour's business
      sources.push_back(&s);
    }
    w.EndBuild();
  }
};

TEST(music_sound_on_off, SourcesTakeTheSavedVolumeAndASoundAtZeroIsMuted) {
  struct Case {
    bool music;
    float saved;
    // The sources start out muted, so false means the frame cleared the mute: a sound at 0.7 loses
    // it, while music keeps it at either volume.
    bool muted_after_a_frame;
  } cases[] = {{false, 0.0f, true}, {false, 0.7f, false}, {true, 0.0f, true}, {true, 0.7f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.music ? "music " : "sound ") << c.saved);
    OnOffRig r(c.music, c.saved);
    EXPECT_EQ(r.b->AudioSources.size(), 2u);
    for (AudioSource* s : r.sources) EXPECT_FLOAT_EQ(s->volume, c.saved) << "as it wakes";
    r.w.prefs().SetFloat(c.music ? keys::kMusicValue : keys::kSoundValue, c.saved);
    r.w.Step();
    for (AudioSource* s : r.sources) {
      EXPECT_FLOAT_EQ(s->volume, c.saved);
      EXPECT_EQ(s->mute, c.muted_after_a_frame);
    }
  }
}

TEST(music_sound_on_off, ASliderMoveIsHeardOnTheNextFrame) {
  OnOffRig r(false, 0.7f);
  r.w.Step();
  r.w.prefs().SetFloat(keys::kSoundValue, 0.2f);
  r.w.Step();
  // The second source is checked, so a behaviour that updated just the first one would fail.
  EXPECT_FLOAT_EQ(r.sources[1]->volume, 0.2f);
  EXPECT_FALSE(r.sources[1]->mute);
}

TEST(music_sound_on_off, OnlyAMusicObjectPlaysTheVictorySound) {
  for (bool music : {true, false}) {
    OnOffRig r(music, 0.5f);
    r.w.Step();
    r.b->stop_ingame_play_vic();
    // Counted over both sources, so the sound must come once from the object and not once from
    // each source.
    size_t plays = r.sources[0]->plays().size() + r.sources[1]->plays().size();
    ASSERT_EQ(plays, music ? 1u : 0u) << music;
    if (music) { EXPECT_EQ(r.sources[0]->plays()[0].clip, "victory"); }
  }
}

TEST(AudioPause, TheSwitchHoldsWhateverTheVolumeAndOnlyASoundIsMutedAtZero) {
  // A sound is muted when switched off or at volume 0. Music at volume 0 with its switch on stays
  // unmuted, the one row where the two kinds differ.
  struct Case {
    bool music;
    bool switched_off;
    float volume;
    bool muted;
  } cases[] = {
      {false, false, 0.5f, false}, {false, true, 0.5f, true}, {false, false, 0.0f, true}, {false, true, 0.0f, true},
      {true, false, 0.5f, false},  {true, true, 0.5f, true},  {true, false, 0.0f, false}, {true, true, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.music ? "music " : "sound ") << c.switched_off << " " << c.volume);
    // The rig has woken and started the behaviour before the statics below are assigned. Waking
    // overwrites isSoundMute from the saved switch, so a value set ahead of the rig would be lost.
    AudioRig<AudioPause> r([&](AudioPause& p) { p.isMusic = c.music; });
    (c.music ? GameManager1::isMusicMute : GameManager1::isSoundMute) = c.switched_off;
    (c.music ? GameManager1::music_volume : GameManager1::sound_volume) = c.volume;
    r.w.Step();
    EXPECT_EQ(r.source->mute, c.muted);
  }
}

// Both keys are varied so that reading the wrong one shows: with sound "no" and audio "yes" the
// source must stay unmuted. A switch that was never saved counts as not muted.
TEST(AudioPause, StartingReadsTheMenusSoundSwitchNotAudio) {
  struct Case {
    const char* sound;  // null: never saved
    const char* audio;
    bool muted;
  } cases[] = {{"yes", nullptr, true}, {"no", "yes", false}, {nullptr, "yes", false}, {"no", nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.sound ? c.sound : "-") << " " << (c.audio ? c.audio : "-"));
    World w;
    if (c.sound) w.prefs().SetString(keys::kSound, c.sound);
    if (c.audio) w.prefs().SetString(keys::kAudio, c.audio);
    w.BeginBuild();
    GameObject& o = w.CreateObject("voice");
    auto& source = o.AddComponent<AudioSource>();
    source.playOnAwake = false;
    o.AddComponent<AudioPause>();
    w.EndBuild();
    // Checked straight after EndBuild with no Step, so both the shared flag and the source's mute
    // must be right from waking on, before a first frame could be heard.
    EXPECT_EQ(GameManager1::isSoundMute, c.muted);
    EXPECT_EQ(source.mute, c.muted);
  }
}

TEST(ingame_music, StartsAtItsFixedVolumeAndChangesTracksByNumber) {
  AudioRig<ingame_music> r([](ingame_music& m) {
    m.clip1 = Clip("track1", 30);
    m.clip2 = Clip("track2", 30);
  });
  // The rig has already stepped once, so starting without a clip on the source must pass quietly
  // and record no play.
  EXPECT_TRUE(r.Clips().empty()) << "no clip assigned to the source yet";

  // Just 1 selects clip1; 0, 2 and -1 all fall to clip2. The calls run in order on one rig, and
  // the final 1 shows that the change also works backwards.
  struct Case {
    int i;
    const char* clip;
  } cases[] = {{1, "track1"}, {0, "track2"}, {2, "track2"}, {-1, "track2"}, {1, "track1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.i);
    r.b->change_music(c.i);
    EXPECT_EQ(r.source->clip->name, c.clip);
    EXPECT_EQ(r.Clips().back(), c.clip);
    // The track plays as the source's own clip, not as a one-shot, so a new track replaces the old
    // one instead of sounding over it.
    EXPECT_FALSE(r.source->plays().back().oneShot);
    EXPECT_TRUE(r.source->isPlaying());
  }

  // A second world, because here the source needs its clip before it wakes. With playOnAwake off,
  // the single play counted below must come from the behaviour.
  World w;
  w.BeginBuild();
  GameObject& o = w.CreateObject("music");
  auto& source = o.AddComponent<AudioSource>();
  source.playOnAwake = false;
  source.clip = Clip("track1", 30);
  o.AddComponent<ingame_music>();
  w.EndBuild();
  w.Step();
  ASSERT_EQ(source.plays().size(), 1u);
  EXPECT_FLOAT_EQ(source.volume, 0.3f);
  // The play records the volume it began at, so 0.3 here means the volume was set before the clip
  // was started, not after.
  EXPECT_FLOAT_EQ(source.plays()[0].volume, 0.3f);
}

TEST(FooterSound, ReplaysTheSourcesOwnClipFromTheStart) {
  World w;
  w.BeginBuild();
  GameObject& o = w.CreateObject("feet");
  auto& source = o.AddComponent<AudioSource>();
  source.playOnAwake = false;
  source.clip = Clip("step", 0.5f);
  auto& feet = o.AddComponent<FooterSound>();
  w.EndBuild();
  feet.PLaySound();
  // Half of the 0.5 second clip has passed when the second call comes. Without a restart the
  // source would stand at 0.25, and the check below wants it back at 0.
  w.StepSeconds(0.25);
  feet.PLaySound();
  ASSERT_EQ(source.plays().size(), 2u);
  EXPECT_NEAR(source.time(), 0, 1e-9);
}

}  // namespace
}  // namespace ws::test
