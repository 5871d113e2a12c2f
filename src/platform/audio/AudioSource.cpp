#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace ws {

namespace {
// The audio clock is a sum of frame steps: 60 of 1/60 s must make a whole second.
constexpr double kClipTimeEps = 1e-9;
}  // namespace

double AudioSource::now() const { return world().audioTime(); }

// Every start is traced, so a run can be checked for what a player would have heard.
void AudioSource::Note(const AudioClip& c, float scale, bool one_shot) {
  const float vol = volume * scale;
  if (plays_.size() >= kMaxPlays) plays_.erase(plays_.begin(), plays_.begin() + kMaxPlays / 2);
  plays_.push_back(AudioPlay{c.name, vol, one_shot, mute, now()});
  World& w = world();
  // Floats as written (0.3, not 0.30000001192092896).
  auto plain = [](float f) { return std::get<double>(ToValue(f).v); };
  if (w.tracing())
    w.Trace("sound_played", {{"source", PathOf(gameObject())},
                             {"clip", c.name},
                             {"scale", plain(scale)},
                             {"volume", plain(vol)},
                             {"muted", mute},
                             {"one_shot", one_shot},
                             {"length", plain(c.length)}});
}

void AudioSource::Play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    world().log().Warning("Can not play a disabled audio source (" + gameObject().name + ")");
    return;
  }
  playing_ = clip;
  started_ = now();
  Note(*clip, 1, false);
}

void AudioSource::PlayOneShot(AudioClipPtr c, float volumeScale) {
  if (!c) return;
  if (!isActiveAndEnabled()) {
    world().log().Warning("Can not play a disabled audio source (" + gameObject().name + ")");
    return;
  }
  double t = now();
  std::erase_if(shots_, [t](const Shot& v) { return v.end <= t + kClipTimeEps; });
  shots_.push_back(Shot{c, t, t + c->length, volumeScale});
  Note(*c, volumeScale, true);
}

void AudioSource::Stop() {
  playing_.reset();
  shots_.clear();
}

bool AudioSource::ClipSounding(double t) const {
  if (!playing_ || playing_ != clip) return false;
  return loop ? playing_->length > 0 : t - started_ + kClipTimeEps < playing_->length;
}

bool AudioSource::isPlaying() const {
  double t = now();
  if (ClipSounding(t)) return true;
  return std::any_of(shots_.begin(), shots_.end(), [t](const Shot& v) { return v.end > t + kClipTimeEps; });
}

float AudioSource::time() const {
  double t = now();
  if (!ClipSounding(t)) return 0;
  double elapsed = t - started_;
  return static_cast<float>(loop ? std::fmod(elapsed, static_cast<double>(playing_->length)) : elapsed);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

// A source that is switched off, or whose object is, falls silent.
void AudioSource::OnDisable() { Stop(); }

}  // namespace ws
