// The mixer's cost for 10 ms of sound at 48 kHz stereo with 32 sources playing: the work the
// main thread adds to every frame of a windowed run (a 1/60 s frame mixes 16.7 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace ws {
namespace {

void BM_Mix10ms32Sources(benchmark::State& state) {
  // Clips as the game has them: mono speech at 22,050 Hz, effects and music at 44,100 Hz,
  // some stereo, so the mixer resamples and maps channels as it does in play.
  std::vector<MixVoice> voices;
  for (int i = 0; i < 32; ++i) {
    auto c = std::make_shared<AudioClip>();
    c->frequency = i % 3 == 0 ? 22050 : 44100;
    c->channels = i % 4 == 0 ? 2 : 1;
    c->length = 2.0f;
    const size_t n = static_cast<size_t>(c->frequency * 2) * static_cast<size_t>(c->channels);
    c->samples.resize(n);
    for (size_t k = 0; k < n; ++k) c->samples[k] = 0.1f * std::sin(0.01f * static_cast<float>(k * (i + 1)));
    voices.push_back(MixVoice{c, -0.01 * i, 0.5f, i % 2 == 0, false});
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
BENCHMARK(BM_Mix10ms32Sources);

}  // namespace
}  // namespace ws
