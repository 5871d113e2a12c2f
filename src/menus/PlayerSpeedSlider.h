#pragma once
// The movement speed slider of the settings: its 0..1 is saved as is and walks the player at
// up to 19 units a second.
#include "platform/World.h"
#include "platform/kit/FPSWalker.h"
#include "platform/ui/Widgets.h"

namespace ws {

class PlayerSpeedSlider : public Behaviour {
 public:
  Ref<Slider> sen_slider;
  Ref<FPSWalker> PlayerWalker;

  void OnEnable() override;

  void set_value();
  void OnSliderChange();

  static void Register(Ops<PlayerSpeedSlider>& ops);
};

}  // namespace ws
