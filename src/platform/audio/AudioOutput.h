#pragma once
// The sound device of a windowed run: each frame, what the world's audio sources play over
// that frame is mixed on the main thread and queued to an SDL audio device.
//
// Mixing on the main thread and queueing (rather than mixing in SDL's callback) keeps the
// audio thread away from the World altogether: it only drains a queue SDL itself guards, so
// there is nothing to lock or snapshot, and the sound follows the same audio clock that
// AudioSource::isPlaying and the trace use. The price is a fixed lead of queued sound (50 ms
// by default); a frame slower than the lead leaves a short gap, after which the lead is
// queued again.
//
//   auto audio = AudioOutput::Open(world);   // null when there is no device: play silent
//   ... each frame: world.Step(); if (audio) audio->Pump();
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace ws {

class World;

struct AudioOutputOptions {
  int frequency = 48000;
  int channels = 2;
  int deviceSamples = 512;       // frames per SDL buffer
  double leadSeconds = 0.05;     // queued ahead of the device when it starts or runs dry
  double maxQueueSeconds = 0.25; // more than this waiting: the game runs ahead of real time
};

class AudioOutput {
 public:
  // Opens the default output device (SDL_AUDIODRIVER chooses the driver). On failure logs a
  // warning and returns null; the game plays on silent.
  static std::unique_ptr<AudioOutput> Open(World& world, AudioOutputOptions options = {});
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;
  ~AudioOutput();  // closes the device; the World may already be gone

  // After each frame: mixes the audio from the world's audio time to one frame past it and
  // queues it.
  void Pump();

  MixFormat format() const { return format_; }
  // Seconds of sound waiting in the device's queue.
  double queuedSeconds() const;

 private:
  AudioOutput(World& world, uint32_t device, MixFormat format, AudioOutputOptions options);
  void Queue(const float* samples, size_t frames);

  World& world_;
  uint32_t device_;
  MixFormat format_;
  AudioOutputOptions options_;
  int64_t mixed_to_ = -1;  // output frames (since audio time 0) already queued
  std::vector<MixVoice> voices_;
  std::vector<float> block_;
};

}  // namespace ws
