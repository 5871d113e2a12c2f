#include "startup/GameManager1.h"

#include "startup/SavedKeys.h"

namespace ws {

void GameManager1::ResetStatics() {
  isMusicMute = false;
  isSoundMute = false;
  music_volume = 0.0f;
  sound_volume = 0.0f;
  PLayerSen = 0.0f;
  make_weapon_selection = false;
}

void GameManager1::Awake() {
  auto& prefs = world().prefs();
  // Only the exact "yes" mutes; an absent key reads as playing.
  isMusicMute = prefs.GetString(keys::kMusic, keys::kUnmutedValue) == keys::kMutedValue;
  isSoundMute = prefs.GetString(keys::kSound, keys::kUnmutedValue) == keys::kMutedValue;
  // The volumes' mirrors follow the saves too (a volume never saved is the first-run 0.5): on
  // a later run the first scene leaves them alone, and the mute rules read them before any
  // volume slider has been shown.
  music_volume = prefs.GetFloat(keys::kMusicValue, keys::defaults::kVolume);
  sound_volume = prefs.GetFloat(keys::kSoundValue, keys::defaults::kVolume);
}

// Built at start-up so that the class-wide fields can be read before any GameManager1 exists.
static const bool kGameManager1FieldsListed = (OpTableOf<GameManager1>(), true);

}  // namespace ws
