/*
 * Keeps the slider, the saved speed and the walker in step. Enabling the slider and moving it both
 * end in set_value, which reads the saved number and applies it to the other two.
 */
#include "menus/PlayerSpeedSlider.h"

#include "platform/SettingsStore.h"
#include "startup/SavedKeys.h"

namespace ws {

namespace {
constexpr float kTopWalkSpeed = 19;
}

void PlayerSpeedSlider::Register(Ops<PlayerSpeedSlider>& ops) {
  ops.add("set_value", &PlayerSpeedSlider::set_value).add("OnSliderChange", &PlayerSpeedSlider::OnSliderChange);
  ops.field("sen_slider", &PlayerSpeedSlider::sen_slider)
      .field("PlayerWalker", &PlayerSpeedSlider::PlayerWalker);
}

void PlayerSpeedSlider::OnEnable() {
  sen_slider = GetComponent<Slider>();
  set_value();
}

void PlayerSpeedSlider::set_value() {
  auto& prefs = world().prefs();
  // Saves the default on first use, so the setting exists from then on.
  if (!prefs.HasKey(keys::kPlayerSen)) prefs.SetFloat(keys::kPlayerSen, keys::defaults::kPlayerSen);
  const float v = prefs.GetFloat(keys::kPlayerSen, keys::defaults::kPlayerSen);
  if (Slider* slider = sen_slider.get()) slider->set_value(v);
  // A saved 0.5 gives a walk speed of 9.5.
  if (FPSWalker* walker = PlayerWalker.get()) walker->walkSpeed = v * kTopWalkSpeed;
}

void PlayerSpeedSlider::OnSliderChange() {
  Slider* slider = sen_slider.get();
  if (!slider) return;
  const float v = Clamp(slider->value(), 0.0f, 1.0f);
  // Showing the saved value moves the slider too; only a new value is a change.
  auto& prefs = world().prefs();
  // Without this test, set_value moving the slider would be saved and traced as a change by the
  // player.
  if (!prefs.HasKey(keys::kPlayerSen) || prefs.GetFloat(keys::kPlayerSen) != v) {
    prefs.SetFloat(keys::kPlayerSen, v);
    world().Trace("setting_changed", {{"key", keys::kPlayerSen}, {"value", v}});
  }
  set_value();
}

}  // namespace ws
