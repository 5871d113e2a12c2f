#include "scene/popup_scaling.h"

#include "scene/SlideMotion.h"
#include "startup/GameManager1.h"

namespace ws {

namespace {
constexpr float kPausedPopStep = 0.03f;
constexpr float kHitPoint = 0.1f;  // progress at which the hit sounds and the effect appears
}  // namespace

void popup_scaling::Start() {
  first_time = false;
  restart(false);
}

void popup_scaling::OnEnable() {
  if (!first_time) restart(true);
}

// A showing after the first, still waiting for its hit, sounds the hit at once as well.
void popup_scaling::restart(bool play_now) {
  once = false;
  SetActiveAll(next_obj, false);
  if (!QuickSlideOnEnable) return;
  transform().set_localScale(Vector3::one() * initial_scale_factor);
  incrementStep = 0;
  if (is_sound_depended && !GameManager1::isSoundMute) {
    sound_player = GetComponent<AudioSource>();
    if (play_now) play_hit();
    sound_time = hit_sound ? hit_sound->length : 0;
    once = false;
  }
  sound_paced_run_ = paced_by_sound();
}

// The hit clears is_sound_depended for later showings; the run it happened in keeps to the
// sound's length, so the pop-in still ends with the sound.
// Without the hit sound in hand (sound muted at the restart, no clip, no source) the pop-in
// keeps to `speed` and stays silent; the hit waits for a showing with sound.
bool popup_scaling::paced_by_sound() const { return is_sound_depended && sound_player && sound_time > 0; }

void popup_scaling::play_hit() {
  if (AudioSource* s = sound_player.get(); s && hit_sound && !GameManager1::isSoundMute) s->PlayOneShot(hit_sound, 1);
}

void popup_scaling::hit() {
  play_hit();
  if (sound_end_effect) {
    Vector3 at = transform().position();
    world().Instantiate(sound_end_effect, {at.x, at.y, instantiate_z_pos}, Quaternion::identity());
  }
  is_sound_depended = false;
}

void popup_scaling::Register(Ops<popup_scaling>& ops) {
  ops.field("speed", &popup_scaling::speed)
      .field("incrementStep", &popup_scaling::incrementStep)
      .field("QuickSlideOnEnable", &popup_scaling::QuickSlideOnEnable)
      .field("first_time", &popup_scaling::first_time)
      .field("next_obj", &popup_scaling::next_obj)
      .field("once", &popup_scaling::once)
      .field("initial_scale_factor", &popup_scaling::initial_scale_factor)
      .field("final_scale_factor", &popup_scaling::final_scale_factor)
      .field("is_sound_depended", &popup_scaling::is_sound_depended)
      .field("hit_sound", &popup_scaling::hit_sound)
      .field("sound_player", &popup_scaling::sound_player)
      .field("sound_time", &popup_scaling::sound_time)
      .field("sound_end_effect", &popup_scaling::sound_end_effect)
      .field("instantiate_z_pos", &popup_scaling::instantiate_z_pos);
}

void popup_scaling::Update() {
  if (incrementStep >= 1) {
    if (!once) {
      once = true;
      SetActiveAll(next_obj, true);
    }
    return;
  }
  const Vector3 final_scale = Vector3::one() * final_scale_factor;
  Vector3 scale = transform().localScale();
  if (world().timeScale() <= kPausedTimeScale) {
    incrementStep += kPausedPopStep;
    scale = Vector3::Lerp(scale, final_scale, Clamp01(curve.Evaluate(incrementStep)));
  }
  scale = Vector3::Lerp(scale, final_scale, Clamp01(curve.Evaluate(incrementStep)));
  transform().set_localScale(scale);
  const float dt = static_cast<float>(world().deltaTime());
  if (!sound_paced_run_) {
    incrementStep += speed * dt;
    return;
  }
  incrementStep += dt / sound_time;
  if (is_sound_depended && incrementStep >= kHitPoint && !once) hit();
}

}  // namespace ws
