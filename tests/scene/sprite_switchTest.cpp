/*
 * Checks which sprite a switch button shows for the saved Music and Sound settings. A Switch
 * builds its own world, stores the settings, binds the button and runs one step, so the sprite
 * chosen at start can be read straight away. Sending sprite_swap then re-reads Music, and
 * sprite_swap2 re-reads Sound.
 */
#include <gtest/gtest.h>

#include "platform/Binding.h"
#include "platform/SettingsStore.h"
#include "platform/World.h"
#include "platform/ui/Widgets.h"
#include "scene/sprite_switch.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

auto On = std::make_shared<Sprite>(Sprite{"on", nullptr});
auto Off = std::make_shared<Sprite>(Sprite{"off", nullptr});

// The handlers do nothing, because no test clicks the button; only the registered names matter, as
// a binding refers to its operation by name.
struct Holder : Behaviour {
  void music_clicked() {}
  void sound_clicked() {}
  static void Register(Ops<Holder>& ops) {
    ops.add("music_clicked", &Holder::music_clicked).add("sound_clicked", &Holder::sound_clicked);
  }
};

// A switch button; `toggles` names the menu operation its button is bound to ("" for none).
struct Switch {
  World w;
  // The world must be declared before these references, since members are initialised in
  // declaration order and both point into it.
  GameObject& button = w.CreateObject("Switch");
  Image& image = button.AddComponent<Image>();
  Switch(const char* music, const char* sound, const char* toggles) {
    // Null leaves the key absent, which is a different case from storing a string.
    if (music) w.prefs().SetString(keys::kMusic, music);
    if (sound) w.prefs().SetString(keys::kSound, sound);
    auto& holder = w.CreateObject("Menu").AddComponent<Holder>();
    auto& b = button.AddComponent<Button>();
    if (*toggles) b.onClick.persistent.push_back(Binding::Make(holder, toggles));
    auto& s = button.AddComponent<sprite_switch>();
    s.image_1 = On;
    s.image_2 = Off;
    // Settings, binding and sprites must all be in place before this step, because the first
    // sprite is chosen in it.
    w.Step();
  }
  std::string Shown() const { return image.sprite ? image.sprite->name : "none"; }
};

TEST(sprite_switch, EachSwapShowsOffOnlyForYes) {
  struct Case {
    const char* value;
    const char* shown;
  } cases[] = {{"yes", "off"}, {"no", "on"}, {nullptr, "on"}, {"Yes", "on"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "absent");
    Switch music(c.value, "yes", "music_clicked");
    music.button.SendMessage("sprite_swap2");
    EXPECT_EQ(music.Shown(), "off");  // the sound setting, to see the next swap change it
    music.button.SendMessage("sprite_swap");
    EXPECT_EQ(music.Shown(), c.shown);
    Switch sound("yes", c.value, "sound_clicked");
    sound.button.SendMessage("sprite_swap");
    sound.button.SendMessage("sprite_swap2");
    EXPECT_EQ(sound.Shown(), c.shown);
  }
}

TEST(sprite_switch, AtStartAButtonShowsTheSettingItTogglesAndAnUnboundOneTheSoundSetting) {
  EXPECT_EQ(Switch("yes", "no", "music_clicked").Shown(), "off");
  EXPECT_EQ(Switch("no", "yes", "music_clicked").Shown(), "on");
  EXPECT_EQ(Switch("no", "yes", "sound_clicked").Shown(), "off");
  EXPECT_EQ(Switch("yes", "no", "sound_clicked").Shown(), "on");
  EXPECT_EQ(Switch("yes", "no", "").Shown(), "on");
}

}  // namespace
}  // namespace ws::test
