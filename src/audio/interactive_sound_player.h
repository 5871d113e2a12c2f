#pragma once
// The level's announcer: voice lines and short effects on one voice source. Most lines are
// layered over whatever sounds; the spoken remarks of the queue path wait for the previous
// one (one place only) so that a remark never starts in the middle of another.
#include <vector>

#include "platform/World.h"
#include "platform/audio/AudioSource.h"

namespace ws {

class interactive_sound_player : public Behaviour {
 public:
  Ref<AudioSource> audio_player;
  std::vector<AudioClipPtr> mans_left;  // indexed by the number of men announced
  std::vector<AudioClipPtr> dont_waste_bullet;
  std::vector<AudioClipPtr> golden_bullet;
  AudioClipPtr head_shot;
  std::vector<AudioClipPtr> kill_them_all;
  AudioClipPtr looser;
  std::vector<AudioClipPtr> mission_accom;
  AudioClipPtr open_fire;
  AudioClipPtr random_military_sound;
  AudioClipPtr request_air_support;
  AudioClipPtr shoot_for_head;
  AudioClipPtr try_again;
  AudioClipPtr try_some_time;
  AudioClipPtr under_heavy_fire;
  AudioClipPtr you_are_notgood;
  AudioClipPtr you_not_forjob;
  std::vector<AudioClipPtr> you_are_spotted;
  std::vector<AudioClipPtr> generic_mission_fail;
  AudioClipPtr spotted_sound;
  std::vector<AudioClipPtr> wave_sounds;
  AudioClipPtr fire_sound;
  float generic_vol = 1;
  bool is_queued = false;
  AudioClipPtr queued_clip;
  AudioClipPtr current_clip;
  AudioClipPtr barrel_blast;
  AudioClipPtr fail_music;
  AudioClipPtr success_music;
  std::vector<AudioClipPtr> enemy_die_sound;
  AudioClipPtr heli_destroy_sound;

  void Awake() override;
  void Start() override;

  void play_enemy_die_sound();
  void play_mans_left(int no);
  void play_fail();
  void play_success();
  void play_looser();
  void play_mission_accomplished();
  void play_open_fire();
  void play_random_military_sound();
  void play_request_air_support();
  void play_under_heavyfire();
  void play_spotted_sound();
  void play_generic_mission_fail();
  void play_wave_sound();
  void play_youare_notforjob();
  void play_you_spotted();
  void play_youare_notgood();
  void play_dont_waste_bulet();
  void play_golden_shot();
  void play_head_shot();
  void play_kill_em_all();
  void play_kill_them_all();
  void play_shoot_for_head();
  void play_try_again();
  void try_some_othertime();
  void barrel_shot_sound();
  void play_fire_sound();
  void heli_destroy_sound_func();

  // The queue path of the spoken remarks.
  void generic_player(AudioClipPtr sound_name);
  // The wait of a queued remark: the whole length of the one it waits for, in game time.
  Routine play_queued(float time_to_wait);

  static void Register(Ops<interactive_sound_player>& ops);

 private:
  void Layer(const AudioClipPtr& clip, float scale);
  // A clip at a uniform index of the list; null (and no draw) for an empty list.
  AudioClipPtr Pick(const std::vector<AudioClipPtr>& list);
};

}  // namespace ws
