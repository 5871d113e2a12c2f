// The mixer's cost for 10 ms of sound at 48 kHz stereo with 32 sources playing: the work the
// main thread adds to every frame of a windowed run (a 1/60 s frame mixes 16.7 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace ws {
namespace {

// Clips as the game has them: mono speech at 22,050 Hz, effects and music at 44,100 Hz, some
// stereo, so the mixer resamples and maps channels as it does in play. `amplitude` x `volume`
// x 32 is the loudest the sum can get.
void Mix10ms32Sources(benchmark::State& state, float amplitude, float volume) {
  std::vector<MixVoice> voices;
  for (int i = 0; i < 32; ++i) {
    auto c = std::make_shared<AudioClip>();
    c->frequency = i % 3 == 0 ? 22050 : 44100;
    c->channels = i % 4 == 0 ? 2 : 1;
    c->length = 2.0f;
    const size_t n = static_cast<size_t>(c->frequency * 2) * static_cast<size_t>(c->channels);
    c->samples.resize(n);
    for (size_t k = 0; k < n; ++k) c->samples[k] = amplitude * std::sin(0.01f * static_cast<float>(k * (i + 1)));
    voices.push_back(MixVoice{c, -0.01 * i, volume, i % 2 == 0, false});
  }
  const MixFormat format{48000, 2};
  std::vector<float> out(480 * 2);
  double from = 0.5;
  for (auto _ : state) {
    MixVoices(voices, from, format, out);
    benchmark::DoNotOptimize(out.data());
    from += 0.01;
    if (from > 1.5) from = 0.5;  // keep the one-shots sounding
  }
}
void BM_Mix10ms32Sources(benchmark::State& state) { Mix10ms32Sources(state, 0.1f, 0.5f); }
BENCHMARK(BM_Mix10ms32Sources);

// Every source near full scale: most of the block goes through the master bus's curve.
void BM_Mix10ms32SourcesLoud(benchmark::State& state) { Mix10ms32Sources(state, 0.8f, 1.0f); }
BENCHMARK(BM_Mix10ms32SourcesLoud);

}  // namespace
}  // namespace ws
