#pragma once
// The music volume slider of the settings: shows and stores the saved music volume.
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class music_value : public Behaviour {
 public:
  Ref<Slider> sen_slider;

  void Start() override;
  void OnEnable() override;

  void set_value();
  void on_slider_change();

  static void Register(Ops<music_value>& ops) {
    ops.add("set_value", &music_value::set_value).add("on_slider_change", &music_value::on_slider_change);
    ops.field("sen_slider", &music_value::sen_slider);
  }
};

}  // namespace ws
