/*
 * Checks the link between the sensitivity slider and the saved value, which is twice the slider's.
 * The rig saves a value, binds the slider's change event to on_slider_change and only then
 * activates the object.
 */
#include <gtest/gtest.h>

#include "menus/sensitivity_value.h"
#include "platform/Binding.h"
#include "platform/SettingsStore.h"
#include "platform/World.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

struct SensitivityRig {
  World w;
  Slider* slider = nullptr;
  explicit SensitivityRig(float saved) {
    // A negative value leaves the key absent.
    if (saved >= 0) w.prefs().SetFloat(keys::kSenValue, saved);
    GameObject& o = w.CreateObject("Sensitivity");
    o.SetActive(false);
    slider = &o.AddComponent<Slider>();
    auto& s = o.AddComponent<sensitivity_value>();
    s.sen_slider = *slider;
    slider->onValueChanged.persistent.push_back(Binding::Dynamic(s, "on_slider_change"));
    o.SetActive(true);
    w.Step();
  }
  float Saved() const { return const_cast<World&>(w).prefs().GetFloat(keys::kSenValue, -1); }
};

TEST(sensitivity_value, TheSliderRunsAtHalfTheSavedValue) {
  // With nothing saved, 1.0 is stored and the slider stands at 0.5. A saved 0.02 is raised to 0.1,
  // hence 0.05.
  struct Case {
    float saved;  // -1: never saved
    float slider;
    float kept;
  } cases[] = {{2.0f, 1.0f, 2.0f}, {1.0f, 0.5f, 1.0f}, {-1, 0.5f, 1.0f}, {0.4f, 0.2f, 0.4f}, {0.02f, 0.05f, 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    SensitivityRig r(c.saved);
    EXPECT_FLOAT_EQ(r.slider->value(), c.slider);
    EXPECT_FLOAT_EQ(r.Saved(), c.kept);
  }
}

TEST(sensitivity_value, MovingTheSliderSavesTwiceItsValueWithinTheRange) {
  // Moving to 0.02 would give 0.04, below the minimum of 0.1, so 0.1 is saved and the slider is
  // pushed back to 0.05.
  struct Case {
    float moved_to;
    float saved;
    float slider_after;
  } cases[] = {{0.02f, 0.1f, 0.05f}, {0.0f, 0.1f, 0.05f}, {0.75f, 1.5f, 0.75f}, {1.0f, 2.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moved_to);
    SensitivityRig r(1.0f);
    r.slider->set_value(c.moved_to);
    EXPECT_FLOAT_EQ(r.Saved(), c.saved);
    EXPECT_FLOAT_EQ(r.slider->value(), c.slider_after);
  }
}

}  // namespace
}  // namespace ws::test
