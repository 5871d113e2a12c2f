/*
 * Ties one slider to the saved sound volume by passing the sound key and mirror to the shared
 * volume helpers.
 */
#include "audio/sound_value.h"

#include "audio/VolumeSetting.h"
#include "startup/GameManager1.h"
#include "startup/SavedKeys.h"

namespace ws {

void sound_value::Start() { set_value(); }
// Start alone would leave an old value on a panel that is hidden and shown again.
void sound_value::OnEnable() { set_value(); }

void sound_value::set_value() {
  volume_setting::Show(world(), sen_slider.get(), keys::kSoundValue, GameManager1::sound_volume);
}

void sound_value::on_slider_change() {
  volume_setting::Store(world(), sen_slider.get(), keys::kSoundValue, GameManager1::sound_volume);
}

}  // namespace ws
