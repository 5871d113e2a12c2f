// The real SDL device with its disk driver: what the game plays ends up, mixed, in a file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/World.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"

namespace ws {
namespace {

// 0.1 s of a 1 kHz square wave at half scale.
AudioClipPtr Click() {
  auto c = std::make_shared<AudioClip>();
  c->name = "Click";
  c->frequency = 44100;
  c->length = 0.1f;
  for (int i = 0; i < 4410; ++i) c->samples.push_back((i / 22) % 2 ? 0.5f : -0.5f);
  return c;
}

// Plays a click on a source (muted or not) through the disk driver and returns the file's
// samples, stereo floats at 48 kHz.
std::vector<float> PlayThroughDisk(bool muted) {
  auto file = std::filesystem::temp_directory_path() /
              ("ws_audio_" + std::to_string(::getpid()) + (muted ? "_muted.raw" : ".raw"));
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    World w;
    auto& src = w.CreateObject("Main Camera").AddComponent<AudioSource>();
    src.mute = muted;
    w.Step();
    auto out = AudioOutput::Open(w);
    EXPECT_TRUE(out) << "the disk driver opens";
    if (!out) return {};
    EXPECT_EQ(out->format().channels, 2);
    src.PlayOneShot(Click());
    for (int i = 0; i < 12; ++i) {
      out->Pump();
      w.Step();
    }
    // The disk driver drains the queue in real time; let it write everything queued.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (out->queuedSeconds() > 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples;
  float x;
  while (in.read(reinterpret_cast<char*>(&x), sizeof x)) samples.push_back(x);
  std::filesystem::remove(file);
  return samples;
}

TEST(AudioOutput, AClickReachesTheDeviceAndAMutedOneDoesNot) {
  std::vector<float> heard = PlayThroughDisk(false);
  size_t loud = 0;
  for (float x : heard) loud += std::fabs(x) > 0.4f;
  // 0.1 s of stereo at 48 kHz, give or take the edges of the square wave.
  EXPECT_GT(loud, 9000u) << heard.size() << " samples in the file";
  EXPECT_LT(loud, 9700u) << "the click plays once";

  std::vector<float> muted = PlayThroughDisk(true);
  EXPECT_GT(muted.size(), 9600u) << "the device ran and wrote sound";
  size_t nonzero = 0;
  for (float x : muted) nonzero += x != 0;
  EXPECT_EQ(nonzero, 0u);
}

}  // namespace
}  // namespace ws
