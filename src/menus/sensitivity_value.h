#pragma once
// The aim sensitivity slider of the settings. The slider runs at half the saved value, so
// its 0..1 covers sensitivities 0..2; what is saved is kept within 0.1..2.
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class sensitivity_value : public Behaviour {
 public:
  Ref<Slider> sen_slider;

  void Start() override;
  void OnEnable() override;

  void set_value();
  void on_slider_change();

  static void Register(Ops<sensitivity_value>& ops);
};

}  // namespace ws
