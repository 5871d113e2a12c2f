/*
 * Follows one finger from press to lift and turns its vertical drag into a zoom value. touch_down
 * arms the slider, then LateUpdate claims the next finger that begins a touch, tells the player to
 * stand still and sends the value to the gun as that finger moves. release undoes the claim and
 * lets the player move again.
 */
#include "hud/radial_slider_zoom.h"

#include "platform/input/Input.h"

namespace ws {

void radial_slider_zoom::Register(Ops<radial_slider_zoom>& ops) {
  ops.add("touch_down", &radial_slider_zoom::touch_down).add("value_change", &radial_slider_zoom::value_change);
  ops.field("_bar", &radial_slider_zoom::_bar)
      .field("button", &radial_slider_zoom::button)
      .field("_value", &radial_slider_zoom::_value)
      .field("can_save_value", &radial_slider_zoom::can_save_value)
      .field("slider_finger_id", &radial_slider_zoom::slider_finger_id)
      .field("start_pos_val", &radial_slider_zoom::start_pos_val)
      .field("final_change", &radial_slider_zoom::final_change)
      .field("touch_start", &radial_slider_zoom::touch_start)
      .field("player_obj", &radial_slider_zoom::player_obj);
}

void radial_slider_zoom::Start() {
  if (GameObject* p = world().FindWithTag("Player")) player_obj = *p;
}

void radial_slider_zoom::touch_down() { can_save_value = true; }

void radial_slider_zoom::release() {
  slider_finger_id = -1;
  can_save_value = false;
  if (GameObject* p = player_obj.get()) p->SendMessage("now_move", {}, false);
}

void radial_slider_zoom::LateUpdate() {
  if (!can_save_value) return;
  const Input& input = world().input();
  // With no touches left there is no Ended phase to wait for, so the slider is let go here.
  if (input.touchCount() == 0) {
    release();
    return;
  }
  for (const Touch& t : input.touches()) {
    // An id of -1 means no finger is followed; a second finger cannot take over while one is held.
    if (t.phase == TouchPhase::Began && slider_finger_id == -1) {
      slider_finger_id = t.fingerId;
      // The reference height is stored on the first grab only and kept by release, so later drags
      // measure from the same height.
      if (!touch_start) {
        start_pos_val = t.position.y;
        touch_start = true;
      }
      if (GameObject* p = player_obj.get()) p->SendMessage("do_not_move", t.fingerId, false);
    } else if (t.fingerId == slider_finger_id && t.phase == TouchPhase::Moved) {
      // A grab at the very bottom edge gives no height to measure the drag against.
      if (start_pos_val <= 0) continue;
      final_change = start_pos_val - t.position.y;
      // Grabbed at height 400 and dragged to 300, the change is 100 and the value 25.
      float value = 100 * final_change / start_pos_val;
      value_change(value);
      if (GameObject* gun = world().FindWithTag("gun")) gun->SendMessage("fov_radial_slider_value", value, false);
    } else if (t.fingerId == slider_finger_id && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) {
      // Once let go, the slider follows nothing until it is touched again.
      release();
      // The id is free again here, so going on could let another finger that began this frame
      // claim the slider.
      return;
    }
  }
}

void radial_slider_zoom::value_change(float v) {
  // A drag above the starting height gives a negative value and leaves the bar and knob where they
  // were.
  if (!(v >= 0 && v < 100)) return;
  _value = v;
  // The fill is a share of a whole circle: value 50 gives about 0.215, which turns the knob by
  // -77.5 degrees.
  float f = v / 100 * kSweepDegrees / 360;
  if (Image* bar = _bar.get()) bar->set_fillAmount(f);
  if (GameObject* knob = button.get()) knob->transform().set_localRotation(Quaternion::Euler(0, 0, -360 * f));
}

}  // namespace ws
