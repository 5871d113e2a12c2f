#include "platform/audio/AudioOutput.h"

#include <cmath>
#include <string>

#include <SDL.h>

#include "platform/World.h"

namespace ws {

std::unique_ptr<AudioOutput> AudioOutput::Open(World& world, AudioOutputOptions options) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::string why = SDL_GetError();
    world.log().Warning("No sound: the audio system did not start (" + why + ")");
    world.Trace("audio_output_unavailable", {{"reason", why}});
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = options.frequency;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(options.channels);
  want.samples = static_cast<Uint16>(options.deviceSamples);
  want.callback = nullptr;  // queued from the main thread
  SDL_AudioSpec got{};
  // No changes allowed: SDL converts to whatever the hardware takes, so the mixer always
  // writes the format asked for.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (dev == 0) {
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    world.log().Warning("No sound: no audio device could be opened (" + why + ")");
    world.Trace("audio_output_unavailable", {{"reason", why}});
    return nullptr;
  }
  MixFormat format{options.frequency, options.channels};
  std::unique_ptr<AudioOutput> out(new AudioOutput(world, dev, format, options));
  const char* driver = SDL_GetCurrentAudioDriver();
  world.Trace("audio_output_opened",
              {{"driver", driver ? driver : ""}, {"frequency", format.frequency}, {"channels", format.channels}});
  SDL_PauseAudioDevice(dev, 0);
  return out;
}

AudioOutput::AudioOutput(World& world, uint32_t device, MixFormat format, AudioOutputOptions options)
    : world_(world), device_(device), format_(format), options_(options) {}

AudioOutput::~AudioOutput() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double AudioOutput::queuedSeconds() const {
  const double bytes_per_frame = sizeof(float) * static_cast<double>(format_.channels);
  return SDL_GetQueuedAudioSize(device_) / bytes_per_frame / format_.frequency;
}

void AudioOutput::Queue(const float* samples, size_t frames) {
  const auto bytes = static_cast<Uint32>(frames * sizeof(float) * static_cast<size_t>(format_.channels));
  if (bytes > 0 && SDL_QueueAudio(device_, samples, bytes) != 0)
    world_.log().Warning(std::string("Sound could not be queued: ") + SDL_GetError());
}

void AudioOutput::Pump() {
  const double rate = format_.frequency;
  const auto now = static_cast<int64_t>(std::llround(world_.audioTime() * rate));
  const auto until = static_cast<int64_t>(std::llround((world_.audioTime() + world_.frameSeconds()) * rate));
  // The first frame, or frames nobody pumped: their sound is already in the past.
  if (mixed_to_ < now) mixed_to_ = now;
  if (until <= mixed_to_) return;
  const auto frames = static_cast<size_t>(until - mixed_to_);
  const double from = static_cast<double>(mixed_to_) / rate;
  mixed_to_ = until;

  const double queued = queuedSeconds();
  if (queued > options_.maxQueueSeconds) return;  // running ahead of the device: drop a frame
  if (queued == 0) {
    // Starting, or run dry after a slow frame: put the lead back so the next one is covered.
    block_.assign(static_cast<size_t>(options_.leadSeconds * rate) * static_cast<size_t>(format_.channels), 0.0f);
    Queue(block_.data(), block_.size() / static_cast<size_t>(format_.channels));
  }

  voices_.clear();
  CollectVoices(world_, voices_);
  block_.resize(frames * static_cast<size_t>(format_.channels));
  MixVoices(voices_, from, format_, block_);
  Queue(block_.data(), frames);
}

}  // namespace ws
