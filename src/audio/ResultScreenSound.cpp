#include "audio/ResultScreenSound.h"

#include "audio/BattleAmbience.h"
#include "audio/interactive_sound_player.h"
#include "level/EnemyWaveSystem.h"
#include "level/GameManager.h"

namespace ws {

namespace {
constexpr int kResultTrack = 2;       // ingame_music's second track; the level plays its first
constexpr double kRewardAfter = 1.6;  // seconds: the won screen's fanfare has ended
}  // namespace

void ResultScreenSound::OnEnable() {
  // A screen shown again (the failed screen after a visit to the store) has had its say.
  if (played) return;
  played = true;
  if (BattleAmbience* a = ambience.get()) a->set_enabled(false);
  if (screen == "reward") {
    Invoke("play_reward", kRewardAfter);
    return;
  }
  interactive_sound_player* voice = announcer.get();
  if (GameObject* m = music.get()) {
    // The switch stops the source, fanfare included, so the fanfare comes after it.
    m->SendMessage("change_music", kResultTrack, false);
    if (screen == "won") m->SendMessage("stop_ingame_play_vic", {}, false);
  }
  if (screen == "failed" && voice) FailedRemark(*voice);
}

void ResultScreenSound::play_reward() {
  if (interactive_sound_player* voice = announcer.get()) voice->play_success();
}

// Lost on the clock: not fit for the job. Lost without a single kill: the loser's jingle and
// a taunt. Fallen in the level's last wave: so close, try again. Fallen before it: another time.
void ResultScreenSound::FailedRemark(interactive_sound_player& voice) const {
  if (GameManager::game_end_bool) {
    voice.play_fail();
    voice.play_youare_notforjob();
    return;
  }
  if (GameManager::soldier_killed == 0) {
    voice.play_looser();
    voice.play_youare_notgood();
    return;
  }
  voice.play_fail();
  const EnemyWaveSystem* w = waves.get();
  const int level = GameManager::level_no;
  const bool last_wave = w && level >= 0 && static_cast<size_t>(level) < w->MyLevels.size() &&
                         w->WaveSpawned >= static_cast<int>(w->MyLevels[static_cast<size_t>(level)].NumOfWaves.size());
  if (last_wave)
    voice.play_try_again();
  else
    voice.try_some_othertime();
}

}  // namespace ws
