#pragma once
// Pops an object in by scaling it from a start size to its final size along a curve each time
// it is shown, then switches its follow-up objects on. The first pop-in can be paced by a hit
// sound, which plays with a spawned effect part-way; that happens once per object.
#include <vector>

#include "platform/World.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/audio/AudioSource.h"

namespace ws {

class popup_scaling : public Behaviour {
 public:
  AnimationCurve curve;
  float speed = 1;
  float incrementStep = 0;
  bool QuickSlideOnEnable = true;
  bool first_time = true;
  std::vector<ObjectRef> next_obj;
  bool once = false;
  float initial_scale_factor = 0;
  float final_scale_factor = 1;
  bool is_sound_depended = false;
  AudioClipPtr hit_sound;
  Ref<AudioSource> sound_player;
  float sound_time = 0;
  Template sound_end_effect;
  float instantiate_z_pos = -22;

  void Start() override;
  void OnEnable() override;
  void Update() override;

  static void Register(Ops<popup_scaling>& ops);

 private:
  void restart(bool play_now);
  bool paced_by_sound() const;
  bool sound_paced_run_ = false;  // this run lasts as long as the hit sound
  void hit();
  void play_hit();
};

}  // namespace ws
