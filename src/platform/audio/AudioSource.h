#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/audio/AudioClip.h"

namespace ws {

// One start of a sound, kept so that tests and the trace can see what was heard.
struct AudioPlay {
  std::string clip;
  float volume = 1;  // the source's volume, times the scale for a one-shot
  bool oneShot = false;
  bool muted = false;
  double at = 0;     // audio time
};

// Plays its clip, and one-shots layered over it, on the audio clock: real time, so sounds
// run on while the game is paused. A muted source plays silently but still plays.
class AudioSource : public Behaviour {
 public:
  AudioClipPtr clip;
  float volume = 1;
  bool mute = false;
  bool loop = false;
  bool playOnAwake = true;  // plays `clip` each time the source is enabled

  // (Re)starts `clip` from its beginning.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Plays a clip once over whatever is sounding; the clip field is left alone.
  void PlayOneShot(AudioClipPtr c, float volumeScale = 1);

  // True while the clip or any one-shot is still sounding.
  bool isPlaying() const;
  // Seconds into the clip (0 when it is not playing).
  float time() const;

  // One PlayOneShot on the audio clock; the source's volume applies to it while it sounds.
  struct Shot {
    AudioClipPtr clip;
    double start = 0;
    double end = 0;
    float volumeScale = 1;
  };
  // What a mixer reads: the clip Play started while it is still the `clip` field (null once
  // stopped or replaced), the audio time it started at, and the one-shots (those whose end has
  // passed are dropped at the next PlayOneShot).
  AudioClipPtr playingClip() const { return playing_ == clip ? playing_ : nullptr; }
  double playStartTime() const { return started_; }
  const std::vector<Shot>& oneShots() const { return shots_; }

  const std::vector<AudioPlay>& plays() const { return plays_; }
  void ClearPlays() { plays_.clear(); }

  void OnEnable() override;
  void OnDisable() override;

  static void Register(Ops<AudioSource>& ops) {
    ops.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("mute", &AudioSource::mute)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake);
  }

 private:
  double now() const;
  bool ClipSounding(double t) const;
  void Note(const AudioClip& c, float scale, bool one_shot);

  static constexpr size_t kMaxPlays = 4096;  // a long run keeps the newest
  AudioClipPtr playing_;  // what Play started; assigning another clip stops it
  double started_ = 0;
  std::vector<Shot> shots_;
  std::vector<AudioPlay> plays_;
};

}  // namespace ws
