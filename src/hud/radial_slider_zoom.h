#pragma once
// The quarter-circle zoom slider. A finger that comes down on it is followed until it lifts:
// dragging it down from where the slider was first grabbed zooms in, in proportion to that
// height, and the player stands still meanwhile so the same finger does not also walk.
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class radial_slider_zoom : public Behaviour {
 public:
  Ref<Image> _bar;      // the arc
  ObjectRef button;     // the knob
  float _value = 0;     // 0 to 100
  bool can_save_value = false;
  int slider_finger_id = -1;
  float start_pos_val = 0;
  float final_change = 0;
  bool touch_start = false;
  ObjectRef player_obj;

  static constexpr float kSweepDegrees = 155;  // the knob's travel over a full drag

  void Start() override;
  void LateUpdate() override;
  void OnPointerDown(const PointerEventData&) override { touch_down(); }

  void touch_down();
  void value_change(float v);

  static void Register(Ops<radial_slider_zoom>& ops);

 private:
  void release();
};

}  // namespace ws
