// music_value and sound_value: the same rules under their own key and mirror.
#include <gtest/gtest.h>

#include "audio/music_value.h"
#include "audio/sound_value.h"
#include "platform/Binding.h"
#include "platform/SettingsStore.h"
#include "platform/World.h"
#include "startup/GameManager1.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

// Builds the slider and the setting on an inactive object, so the range, the slider reference and
// the change binding are all in place when SetActive(true) enables the setting. Enabling an
// unfinished object would run it without its slider.
template <class V>
struct SliderRig {
  World w;
  GameObject* obj;
  Slider* slider;
  V* setting;
  explicit SliderRig(float saved) {
    // A negative value leaves the key unsaved, which is how a case asks for a first run.
    if (saved >= 0) w.prefs().SetFloat(Key(), saved);
    obj = &w.CreateObject("Volume");
    obj->SetActive(false);
    slider = &obj->AddComponent<Slider>();
    slider->minValue = -1;  // a wider control than the setting: the behaviour must keep 0..1
    slider->maxValue = 2;
    setting = &obj->AddComponent<V>();
    setting->sen_slider = *slider;
    slider->onValueChanged.persistent.push_back(Binding::Dynamic(*setting, "on_slider_change"));
    obj->SetActive(true);
    w.Step();
  }
  // Any type other than music_value gets the sound key, and Mirror below the sound volume, so a
  // third type in the list would need its own branch in both.
  static const char* Key() { return std::is_same_v<V, music_value> ? keys::kMusicValue : keys::kSoundValue; }
  static float Mirror() { return std::is_same_v<V, music_value> ? GameManager1::music_volume : GameManager1::sound_volume; }
};

template <class V>
class VolumeSlider : public ::testing::Test {};
using Sliders = ::testing::Types<music_value, sound_value>;
TYPED_TEST_SUITE(VolumeSlider, Sliders);

TYPED_TEST(VolumeSlider, EnablingShowsTheSavedVolumeOrSavesAndShowsHalf) {
  struct Case {
    float saved;  // -1: never saved
    float shown;
  } cases[] = {{-1, 0.5f}, {0.8f, 0.8f}, {0.0f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    SliderRig<TypeParam> r(c.saved);
    EXPECT_FLOAT_EQ(r.slider->value(), c.shown);
    EXPECT_TRUE(r.w.prefs().HasKey(r.Key()));
    EXPECT_FLOAT_EQ(r.w.prefs().GetFloat(r.Key()), c.shown);
    EXPECT_FLOAT_EQ(r.Mirror(), c.shown);
  }
}

TYPED_TEST(VolumeSlider, AMoveIsKeptWithinZeroAndOne) {
  struct Case {
    float moved;
    float stored;
  } cases[] = {{-0.5f, 0.0f}, {1.5f, 1.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moved);
    // 0.6 is none of the stored values in the table, so a move that was ignored cannot pass.
    SliderRig<TypeParam> r(0.6f);
    r.slider->set_value(c.moved);
    EXPECT_FLOAT_EQ(r.w.prefs().GetFloat(r.Key()), c.stored);
    // The slider itself accepts 1.5, its range being -1 to 2, so reading 1.0 here means the
    // setting wrote the limited value back to the control.
    EXPECT_FLOAT_EQ(r.slider->value(), c.stored);
    EXPECT_FLOAT_EQ(r.Mirror(), c.stored);
  }
}

}  // namespace
}  // namespace ws::test
