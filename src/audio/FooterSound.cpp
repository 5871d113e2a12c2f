/*
 * Plays its own object's audio source on request, if there is one.
 */
#include "audio/FooterSound.h"

#include "platform/audio/AudioSource.h"

namespace ws {

void FooterSound::PLaySound() {
  if (auto* source = GetComponent<AudioSource>()) source->Play();
}

}  // namespace ws
