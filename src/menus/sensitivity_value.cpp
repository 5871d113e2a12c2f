#include "menus/sensitivity_value.h"

#include "platform/SettingsStore.h"
#include "startup/SavedKeys.h"

namespace ws {

namespace {
constexpr float kSliderPerValue = 0.5f;
constexpr float kMinSensitivity = 0.1f;
constexpr float kMaxSensitivity = 2.0f;
}  // namespace

void sensitivity_value::Register(Ops<sensitivity_value>& ops) {
  ops.add("set_value", &sensitivity_value::set_value).add("on_slider_change", &sensitivity_value::on_slider_change);
  ops.field("sen_slider", &sensitivity_value::sen_slider);
}

void sensitivity_value::Start() { set_value(); }

void sensitivity_value::OnEnable() { set_value(); }

// Setting the slider tells its listeners as a move would, so a saved value out of range
// comes back within it.
void sensitivity_value::set_value() {
  Slider* slider = sen_slider.get();
  if (!slider) return;
  auto& prefs = world().prefs();
  if (!prefs.HasKey(keys::kSenValue)) prefs.SetFloat(keys::kSenValue, keys::defaults::kSenValueSlider);
  slider->set_value(prefs.GetFloat(keys::kSenValue, keys::defaults::kSenValueSlider) * kSliderPerValue);
}

void sensitivity_value::on_slider_change() {
  Slider* slider = sen_slider.get();
  if (!slider) return;
  const float v = Clamp(slider->value() / kSliderPerValue, kMinSensitivity, kMaxSensitivity);
  // Showing the saved value moves the slider too; only a new value is a change.
  auto& prefs = world().prefs();
  if (!prefs.HasKey(keys::kSenValue) || prefs.GetFloat(keys::kSenValue) != v) {
    prefs.SetFloat(keys::kSenValue, v);
    world().Trace("setting_changed", {{"key", keys::kSenValue}, {"value", v}});
  }
  set_value();
}

}  // namespace ws
