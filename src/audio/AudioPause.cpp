#include "audio/AudioPause.h"

#include "platform/GameObject.h"
#include "platform/SettingsStore.h"
#include "platform/audio/AudioSource.h"
#include "startup/GameManager1.h"
#include "startup/SavedKeys.h"

namespace ws {

// The sound switch comes from "Sound", the key the menu's switch writes: nothing writes
// "Audio", and reading it would switch sounds back on whenever this object starts.
void AudioPause::ReadSwitch() {
  GameManager1::isSoundMute = world().prefs().GetString(keys::kSound, keys::kUnmutedValue) == keys::kMutedValue;
  if (auto* source = Source())
    source->mute = isMusic ? GameManager1::isMusicMute : GameManager1::isSoundMute;
}

void AudioPause::Awake() { ReadSwitch(); }
void AudioPause::Start() { ReadSwitch(); }

// A switched-off source stays silent whatever its volume. A sound at volume 0 is muted too;
// music at 0 is silent by its volume alone and is muted exactly when its switch is off.
void AudioPause::Update() { Apply(); }

AudioSource* AudioPause::Source() {
  const uint32_t version = gameObject().componentsVersion();
  if (!looked_ || version != looked_version_) {
    source_ = GetComponent<AudioSource>();
    looked_ = true;
    looked_version_ = version;
  }
  return source_;
}

void AudioPause::Apply() {
  auto* source = Source();
  if (!source) return;
  if (isMusic)
    source->mute = GameManager1::isMusicMute;
  else
    source->mute = GameManager1::isSoundMute || GameManager1::sound_volume <= 0;
}

}  // namespace ws
