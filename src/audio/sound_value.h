#pragma once
// The sound volume slider of the settings: shows and stores the saved sound volume.
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class sound_value : public Behaviour {
 public:
  Ref<Slider> sen_slider;

  void Start() override;
  void OnEnable() override;

  void set_value();
  void on_slider_change();

  static void Register(Ops<sound_value>& ops) {
    ops.add("set_value", &sound_value::set_value).add("on_slider_change", &sound_value::on_slider_change);
    ops.field("sen_slider", &sound_value::sen_slider);
  }
};

}  // namespace ws
