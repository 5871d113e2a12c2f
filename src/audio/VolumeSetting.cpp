/*
 * Moves one volume between the settings store, a slider and a float mirror: Show goes from store
 * to slider, while Store goes from slider to store and then back through Show.
 */
#include "audio/VolumeSetting.h"

#include "platform/Math.h"
#include "platform/SettingsStore.h"
#include "startup/SavedKeys.h"

namespace ws::volume_setting {

void Show(World& world, Slider* slider, const char* key, float& mirror) {
  if (!slider) return;
  auto& prefs = world.prefs();
  float v = keys::defaults::kVolume;
  if (prefs.HasKey(key))
    v = prefs.GetFloat(key, keys::defaults::kVolume);
  else
    prefs.SetFloat(key, v);
  slider->set_value(v);
  mirror = v;
}

void Store(World& world, Slider* slider, const char* key, float& mirror) {
  if (!slider) return;
  const float v = Clamp(slider->value(), 0.0f, 1.0f);
  auto& prefs = world.prefs();
  // Showing the saved value moves the slider too; only a new value is a change.
  if (!prefs.HasKey(key) || prefs.GetFloat(key) != v) {
    prefs.SetFloat(key, v);
    world.Trace("setting_changed", {{"key", key}, {"value", v}});
  }
  // Brings the slider and mirror in line with what was kept: a slider at 1.2 is saved and shown as
  // 1.
  Show(world, slider, key, mirror);
}

}  // namespace ws::volume_setting
