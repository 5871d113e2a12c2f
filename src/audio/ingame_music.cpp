/*
 * Starts its object's audio source at a low volume and swaps the clip on that source on request.
 */
#include "audio/ingame_music.h"

#include "platform/audio/AudioSource.h"

namespace ws {

namespace {
constexpr float kStartVolume = 0.3f;
}

void ingame_music::Start() {
  auto* source = GetComponent<AudioSource>();
  if (!source) return;
  source->volume = kStartVolume;
  source->Play();
}

void ingame_music::change_music(int i) {
  auto* source = GetComponent<AudioSource>();
  if (!source) return;
  source->Stop();
  // Only 1 selects the first track; any other number, 0 or 3 included, gets the second.
  source->clip = i == 1 ? clip1 : clip2;
  source->Play();
}

}  // namespace ws
