#include "audio/music_sound_on_off.h"

#include "platform/GameObject.h"
#include "platform/SettingsStore.h"
#include "startup/SavedKeys.h"

namespace ws {

void music_sound_on_off::Register(Ops<music_sound_on_off>& ops) {
  ops.add("stop_ingame_play_vic", &music_sound_on_off::stop_ingame_play_vic);
  ops.field("isMusic", &music_sound_on_off::isMusic)
      .field("victory_sound", &music_sound_on_off::victory_sound)
      .field("AudioSources", &music_sound_on_off::AudioSources);
}

void music_sound_on_off::Collect() {
  const uint32_t version = gameObject().componentsVersion();
  if (collected_ && version == collected_version_) return;  // the same sources as last time
  collected_ = true;
  collected_version_ = version;
  AudioSources.clear();
  for (AudioSource* s : gameObject().GetComponents<AudioSource>()) AudioSources.emplace_back(s);
}

// A volume never saved reads as the first-run value, so a scene entered without the first
// scene (a test, a level started from the command line) is not silent.
float music_sound_on_off::SavedVolume() {
  return world().prefs().GetFloat(isMusic ? keys::kMusicValue : keys::kSoundValue, keys::defaults::kVolume);
}

void music_sound_on_off::ApplySavedVolume() {
  Collect();
  const float v = SavedVolume();
  for (auto& ref : AudioSources)
    if (AudioSource* s = ref.get()) s->volume = v;
}

void music_sound_on_off::Awake() { ApplySavedVolume(); }
void music_sound_on_off::OnEnable() { ApplySavedVolume(); }
void music_sound_on_off::Start() { ApplySavedVolume(); }

void music_sound_on_off::Update() {
  Collect();
  const float v = SavedVolume();
  for (auto& ref : AudioSources) {
    AudioSource* s = ref.get();
    if (!s) continue;
    if (!isMusic) s->mute = v == 0;  // music at 0 is silent by its volume and keeps its mute
    s->volume = v;
  }
}

void music_sound_on_off::stop_ingame_play_vic() {
  if (!isMusic || !victory_sound) return;
  for (auto& ref : AudioSources)
    if (AudioSource* s = ref.get()) {
      s->PlayOneShot(victory_sound, 1);
      return;
    }
}

}  // namespace ws
