/*
 * Drives a zoom slider with simulated touches and checks the arc, the knob and the messages sent
 * to the player and the gun. A grab is a pointer event followed by a new touch; later moves of
 * that finger are measured from the height of the first grab. Both listeners write to one journal,
 * so a test can compare the whole exchange in order. Each change of input is followed by a world
 * step, since the slider reacts to touches frame by frame.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "hud/radial_slider_zoom.h"
#include "platform/input/Input.h"

namespace ws::test {
namespace {

struct SliderRig {
  World world;
  radial_slider_zoom* slider = nullptr;
  Image* arc = nullptr;
  GameObject* knob = nullptr;
  Ears* player = nullptr;
  Ears* gun = nullptr;

  SliderRig() {
    world.BeginBuild();
    auto& body = world.CreateObject("Player");
    body.set_tag("Player");
    player = &body.AddComponent<Ears>();
    auto& guns = world.CreateObject("Guns");
    guns.set_tag("gun");
    gun = &guns.AddComponent<Ears>();
    gun->heard = player->heard;  // one journal, so the order shows
    auto& o = world.CreateObject("ZoomSlider");
    arc = &o.AddComponent<Image>();
    arc->set_fillAmount(0);
    slider = &o.AddComponent<radial_slider_zoom>();
    slider->_bar = arc;
    knob = &world.CreateObject("Knob", &o);
    slider->button = *knob;
    world.EndBuild();
    world.Step();
  }
  void Grab(int finger, float height) {
    // The pointer event is sent with empty data, so the finger number heard in do_not_move comes
    // from the touch begun just after it, before the step.
    SendPointerEvent(slider->gameObject(), PointerEvent::Down, {});
    world.input().BeginTouch(finger, {100, height});
    world.Step();
  }
  void Drag(int finger, float height) {
    world.input().MoveTouch(finger, {100, height});
    world.Step();
  }
  void Lift(int finger) {
    world.input().EndTouch(finger);
    world.Step();
  }
  const std::vector<std::string>& Heard() const { return *player->heard; }
  float KnobDegrees() const {
    float z = knob->transform().localEulerAngles().z;
    // Angles are read as 0 to 360: a knob turned to -77.5 reads 282.5 and is brought back below
    // zero here.
    return z > 180 ? z - 360 : z;
  }
};

TEST(radial_slider_zoom, DragDownFromTheGrabPointZoomsInProportion) {
  struct Case {
    float to;
    float value;
    float fill;
    float knob;
  };
  // The value is the drop as a percentage of the grab height: from 400 to 300 gives 100 / 400 =
  // 25. A full arc is 155 degrees, so 25 turns the knob by -38.75 and fills 38.75 / 360 = 0.10764.
  for (const Case& c : {Case{200, 50, 0.21528f, -77.5f}, Case{300, 25, 0.10764f, -38.75f},
                        Case{1, 99.75f, 0.42951f, -154.6f}}) {
    SliderRig rig;
    rig.Grab(3, 400);
    rig.Drag(3, c.to);
    EXPECT_NEAR(rig.slider->_value, c.value, 1e-3f) << c.to;
    EXPECT_NEAR(rig.arc->fillAmount, c.fill, 1e-4f) << c.to;
    EXPECT_NEAR(rig.KnobDegrees(), c.knob, 0.05f) << c.to;
    EXPECT_EQ(rig.Heard(), (std::vector<std::string>{"do_not_move:3", fmt::format("fov_radial_slider_value:{:.1f}", c.value)}));
  }
}

TEST(radial_slider_zoom, DragAboveTheGrabPointMovesNothingButStillTellsTheGun) {
  SliderRig rig;
  rig.Grab(0, 400);
  rig.Drag(0, 200);
  // (400 - 500) / 400 gives -25, which the arc and knob refuse, so they keep the state from 200.
  rig.Drag(0, 500);
  EXPECT_NEAR(rig.arc->fillAmount, 0.21528f, 1e-4f);
  EXPECT_NEAR(rig.KnobDegrees(), -77.5f, 0.05f);
  EXPECT_EQ(rig.Heard().back(), "fov_radial_slider_value:-25.0");
}

TEST(radial_slider_zoom, LiftingTheFingerLetsThePlayerWalkAndTheGrabPointStays) {
  SliderRig rig;
  rig.Grab(2, 400);
  rig.Lift(2);
  EXPECT_EQ(rig.slider->slider_finger_id, -1);
  EXPECT_FALSE(rig.slider->can_save_value);
  EXPECT_EQ(rig.Heard().back(), "now_move");
  rig.Drag(5, 100);  // nothing follows a finger that is not on the slider
  EXPECT_EQ(rig.Heard().size(), 2u);

  // A second grab, higher up, is measured against the first grab point.
  rig.Grab(4, 600);
  // Measured from 400 the drop is 100, hence 25; measured from the new grab at 600 it would be 50.
  rig.Drag(4, 300);
  EXPECT_EQ(rig.slider->start_pos_val, 400);
  EXPECT_EQ(rig.Heard().back(), "fov_radial_slider_value:25.0");
}

TEST(radial_slider_zoom, OtherFingersAreIgnoredAndNoTouchAtAllReleases) {
  SliderRig rig;
  rig.Grab(1, 400);
  rig.world.input().BeginTouch(7, {900, 300});
  rig.world.Step();
  rig.Drag(7, 100);
  rig.world.input().EndTouch(7);
  rig.world.Step();
  EXPECT_EQ(rig.slider->slider_finger_id, 1);
  EXPECT_EQ(rig.Heard(), std::vector<std::string>{"do_not_move:1"});

  rig.world.input().CancelTouch(1);
  rig.world.StepFrames(2);
  EXPECT_EQ(rig.Heard().back(), "now_move");
  EXPECT_FALSE(rig.slider->can_save_value);
}

TEST(radial_slider_zoom, GrabAtTheBottomEdgeGivesNoZoomRatherThanAnUnreadableOne) {
  SliderRig rig;
  rig.Grab(0, 0);
  // With a grab height of 0 the proportion would be 0 / 0 here and 5 / 0 in the next drag; neither
  // reaches the arc or the gun.
  rig.Drag(0, 0);
  rig.Drag(0, -5);
  EXPECT_EQ(rig.arc->fillAmount, 0);
  EXPECT_EQ(rig.Heard(), std::vector<std::string>{"do_not_move:0"});
}

TEST(radial_slider_zoom, ValuesOutsideTheArcAreIgnored) {
  SliderRig rig;
  rig.slider->value_change(40);
  // 100 itself is already outside, so the value stays below it.
  for (float v : {100.0f, 150.0f, -0.1f}) {
    rig.slider->value_change(v);
    EXPECT_NEAR(rig.arc->fillAmount, 0.17222f, 1e-4f) << v;
    EXPECT_EQ(rig.slider->_value, 40) << v;
  }
}

}  // namespace
}  // namespace ws::test
