#pragma once
// A bar that shrinks towards its left end as health falls.
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class health_bar_controller : public Behaviour {
 public:
  Ref<Image> fg_image_bar;  // its own image, taken when it is created
  ObjectRef fg_object;      // the bar's foreground

  static constexpr float kHalfWidth = 1.5f;  // the foreground's left end stays put

  void Awake() override;
  void change_health(int health_value);

  static void Register(Ops<health_bar_controller>& ops) {
    ops.add("change_health", &health_bar_controller::change_health);
    ops.field("fg_image_bar", &health_bar_controller::fg_image_bar).field("fg_object", &health_bar_controller::fg_object);
  }
};

}  // namespace ws
