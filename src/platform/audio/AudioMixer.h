#pragma once
// Mixing what the audio sources of a world are playing into one block of output samples.
// MixVoices is a pure function of the voices and the audio clock, so a block can be mixed
// (and tested) without a sound device; AudioOutput hands the blocks to one.
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace ws {

class World;

// One clip sounding on the audio clock.
struct MixVoice {
  AudioClipPtr clip;  // shared, so the samples outlive a source destroyed mid-block
  double start = 0;   // audio time of the clip's first sample
  float volume = 1;   // the source's volume, times the scale for a one-shot
  bool loop = false;
  bool mute = false;  // a muted voice keeps its place on the clock but adds nothing
};

struct MixFormat {
  int frequency = 48000;
  int channels = 2;
};

// Writes `out.size() / format.channels` frames of the voices, the first at audio time `from`,
// over whatever `out` held. Clips are resampled linearly and their channels mapped onto the
// output's (mono to every channel, many to one by their mean). The sum is left as it is: it
// may pass full scale.
void SumVoices(std::span<const MixVoice> voices, double from, MixFormat format, std::span<float> out);

// The master bus's headroom. Samples up to the knee pass untouched; above it the curve bends
// smoothly (same slope at the knee, u / (1 + u) of the room above it) towards the ceiling and
// never passes it, so loud lines
// layered over one another come out rounded rather than chopped flat, and never at full scale.
inline constexpr float kSoftClipKnee = 0.5f;
inline constexpr float kSoftClipCeiling = 0.98f;
float SoftClip(float x);  // NaN reads as silence
void SoftClip(std::span<float> samples);

// SumVoices through SoftClip: what the sound device is given.
void MixVoices(std::span<const MixVoice> voices, double from, MixFormat format, std::span<float> out);

// Appends a voice for the clip and for every one-shot still sounding on each enabled audio
// source of the world's active objects.
void CollectVoices(World& world, std::vector<MixVoice>& out);

}  // namespace ws
