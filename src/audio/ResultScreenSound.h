#pragma once
// What a level-end screen sounds like when it comes up, once per level: the won and failed
// screens switch the level music to its other track, the won screen brings in the victory
// fanfare over it, the failed screen a jingle and a remark fitted to how the level was lost,
// and the reward panels (weapon gift, armour upgrade) the success jingle once the fanfare of
// the won screen they come up with has sounded.
#include <string>

#include "platform/World.h"

namespace ws {

class interactive_sound_player;
class EnemyWaveSystem;
class BattleAmbience;

class ResultScreenSound : public Behaviour {
 public:
  std::string screen;                     // "won", "failed" or "reward"
  Ref<interactive_sound_player> announcer;
  ObjectRef music;                        // the level music: ingame_music and music_sound_on_off
  Ref<EnemyWaveSystem> waves;             // how far the player got, for the failed screen
  Ref<BattleAmbience> ambience;           // the distant fighting, silenced by the end
  bool played = false;

  void OnEnable() override;
  void play_reward();

  static void Register(Ops<ResultScreenSound>& ops) {
    ops.add("play_reward", &ResultScreenSound::play_reward);
    ops.field("screen", &ResultScreenSound::screen)
        .field("announcer", &ResultScreenSound::announcer)
        .field("music", &ResultScreenSound::music)
        .field("waves", &ResultScreenSound::waves)
        .field("ambience", &ResultScreenSound::ambience)
        .field("played", &ResultScreenSound::played);
  }

 private:
  void FailedRemark(interactive_sound_player& voice) const;
};

}  // namespace ws
