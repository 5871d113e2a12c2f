#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"

namespace ws {

namespace {

// Reads the clip from frame position `p` (`step` clip frames per output frame) into `n`
// output frames, interpolating between neighbouring clip frames. CH and OC fix the channel
// counts at compile time; 0 leaves them to `ch` and `oc`.
template <int CH, int OC>
void Run(const float* s, size_t frames, double limit, bool loop, double p, double step, float gain, float* o,
         size_t n, int ch_, int oc_) {
  const int ch = CH ? CH : ch_;
  const int oc = OC ? OC : oc_;
  const auto end = static_cast<double>(frames);
  for (size_t i = 0; i < n; ++i, o += oc) {
    const auto ki = static_cast<int64_t>(p);  // signed: the unsigned conversion is slow on x86
    const auto k = static_cast<size_t>(ki);
    const float frac = static_cast<float>(p - static_cast<double>(ki));
    size_t k1 = k + 1;
    if (k1 >= frames) k1 = loop ? 0 : k;
    const float* a = s + k * static_cast<size_t>(ch);
    const float* b = s + k1 * static_cast<size_t>(ch);
    if (ch == 1) {
      const float x = gain * (a[0] + (b[0] - a[0]) * frac);
      for (int j = 0; j < oc; ++j) o[j] += x;
    } else if (oc == 1) {
      float sum = 0;
      for (int j = 0; j < ch; ++j) sum += a[j] + (b[j] - a[j]) * frac;
      o[0] += gain * sum / static_cast<float>(ch);
    } else {
      // Channels the clip lacks stay silent; those the output lacks are dropped.
      for (int j = 0; j < std::min(oc, ch); ++j) o[j] += gain * (a[j] + (b[j] - a[j]) * frac);
    }
    p += step;
    if (loop) {
      while (p >= end) p -= end;
    } else if (p >= limit) {
      break;
    }
  }
}

// Adds one voice into `out`, frame by frame from the first output frame at or after its start.
void AddVoice(const MixVoice& v, double from, MixFormat format, std::span<float> out) {
  if (!v.clip || v.mute || !(v.volume > 0)) return;
  const AudioClip& c = *v.clip;
  const int ch = c.channels;
  if (ch < 1 || c.frequency <= 0) return;
  const size_t frames = c.samples.size() / static_cast<size_t>(ch);
  if (frames == 0) return;

  const int oc = format.channels;
  const size_t out_frames = out.size() / static_cast<size_t>(oc);
  const double rate = format.frequency;
  const double step = c.frequency / rate;  // clip frames per output frame

  size_t i = 0;
  if (v.start > from) i = static_cast<size_t>(std::ceil((v.start - from) * rate - 1e-9));
  if (i >= out_frames) return;
  double p = (from + static_cast<double>(i) / rate - v.start) * c.frequency;
  if (p < 0) p = 0;

  // A clip stops at the end of its samples or of its stated length, whichever comes first.
  double limit = static_cast<double>(frames);
  if (!v.loop && c.length > 0) limit = std::min(limit, static_cast<double>(c.length) * c.frequency);
  if (v.loop) {
    p = std::fmod(p, static_cast<double>(frames));
  } else if (p >= limit) {
    return;
  }

  const float* s = c.samples.data();
  float* o = out.data() + i * static_cast<size_t>(oc);
  const size_t n = out_frames - i;
  // The common shapes get loops of their own, so the compiler sees the channel counts.
  if (ch == 1 && oc == 2)
    Run<1, 2>(s, frames, limit, v.loop, p, step, v.volume, o, n, ch, oc);
  else if (ch == 2 && oc == 2)
    Run<2, 2>(s, frames, limit, v.loop, p, step, v.volume, o, n, ch, oc);
  else
    Run<0, 0>(s, frames, limit, v.loop, p, step, v.volume, o, n, ch, oc);
}

void CollectVoices(GameObject& o, std::vector<MixVoice>& out) {
  if (o.destroyed() || !o.activeInHierarchy()) return;
  for (AudioSource* src : o.GetComponents<AudioSource>()) {
    if (!src->isActiveAndEnabled()) continue;
    const float volume = std::clamp(src->volume, 0.0f, 1.0f);
    const double now = src->world().audioTime();
    if (AudioClipPtr c = src->playingClip())
      out.push_back(MixVoice{std::move(c), src->playStartTime(), volume, src->loop, src->mute});
    for (const AudioSource::Shot& s : src->oneShots())
      if (s.clip && s.end > now)
        out.push_back(MixVoice{s.clip, s.start, volume * std::max(0.0f, s.volumeScale), false, src->mute});
  }
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* c = o.child(i)) CollectVoices(*c, out);
}

}  // namespace

void SumVoices(std::span<const MixVoice> voices, double from, MixFormat format, std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  if (format.channels < 1 || format.frequency <= 0) return;
  for (const MixVoice& v : voices) AddVoice(v, from, format, out);
}

float SoftClip(float x) {
  if (std::isnan(x)) return 0.0f;
  const float a = std::fabs(x);
  if (a <= kSoftClipKnee) return x;
  constexpr float room = kSoftClipCeiling - kSoftClipKnee;
  // u / (1 + u), written 1 - 1 / (1 + u) so that an infinite sample lands on the ceiling:
  // it leaves the knee with slope 1 and only nears 1 (a huge overload rounds to the ceiling,
  // still below full scale). One division and no tanh: a loud stretch sends most of a block
  // through here.
  const float u = (a - kSoftClipKnee) / room;
  return std::copysign(kSoftClipKnee + room * (1.0f - 1.0f / (1.0f + u)), x);
}

void SoftClip(std::span<float> samples) {
  for (float& x : samples) x = SoftClip(x);
}

void MixVoices(std::span<const MixVoice> voices, double from, MixFormat format, std::span<float> out) {
  SumVoices(voices, from, format, out);
  SoftClip(out);
}

void CollectVoices(World& world, std::vector<MixVoice>& out) {
  for (GameObject* root : world.Roots())
    if (root) CollectVoices(*root, out);
}

}  // namespace ws
