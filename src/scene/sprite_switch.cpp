#include "scene/sprite_switch.h"

#include "platform/SettingsStore.h"
#include "startup/SavedKeys.h"

namespace ws {

void sprite_switch::Register(Ops<sprite_switch>& ops) {
  ops.add("sprite_swap", &sprite_switch::sprite_swap).add("sprite_swap2", &sprite_switch::sprite_swap2);
  ops.field("image_1", &sprite_switch::image_1)
      .field("image_2", &sprite_switch::image_2)
      .field("image_com", &sprite_switch::image_com)
      .field("spriteRenderer", &sprite_switch::spriteRenderer);
}

// A switch shows the setting its own button toggles from the start. One whose button is not
// bound to either switch takes the music setting and then, at once, the sound setting.
void sprite_switch::Start() {
  image_com = GetComponent<Image>();
  bool music = false, sound = false;
  if (auto* button = GetComponent<Button>())
    for (const Binding& b : button->onClick.persistent) {
      music |= b.name() == "music_clicked";
      sound |= b.name() == "sound_clicked";
    }
  if (music || !sound) sprite_swap();
  if (sound || !music) sprite_swap2();
}

void sprite_switch::sprite_swap() { ShowOffWhen(keys::kMusic); }

void sprite_switch::sprite_swap2() { ShowOffWhen(keys::kSound); }

void sprite_switch::ShowOffWhen(const char* key) {
  Image* img = image_com.get();
  if (!img) return;
  const bool off = world().prefs().GetString(key) == keys::kMutedValue;
  img->sprite = off ? image_2 : image_1;
}

}  // namespace ws
