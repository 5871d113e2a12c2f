/*
 * Ties one slider to the saved music volume by passing the music key and mirror to the shared
 * volume helpers.
 */
#include "audio/music_value.h"

#include "audio/VolumeSetting.h"
#include "startup/GameManager1.h"
#include "startup/SavedKeys.h"

namespace ws {

void music_value::Start() { set_value(); }
// Reads the volume again whenever the component is enabled, so a value saved meanwhile shows up.
void music_value::OnEnable() { set_value(); }

void music_value::set_value() {
  volume_setting::Show(world(), sen_slider.get(), keys::kMusicValue, GameManager1::music_volume);
}

void music_value::on_slider_change() {
  volume_setting::Store(world(), sen_slider.get(), keys::kMusicValue, GameManager1::music_volume);
}

}  // namespace ws
