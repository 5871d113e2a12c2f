/*
 * Scales the foreground to the health fraction, clamped to 0 to 1.
 */
#include "hud/health_bar_controller.h"

namespace ws {

void health_bar_controller::Awake() { fg_image_bar = GetComponent<Image>(); }

void health_bar_controller::change_health(int health_value) {
  GameObject* fg = fg_object.get();
  if (!fg) return;
  float f = Clamp01(static_cast<float>(health_value) / 100);
  fg->transform().set_localScale({f, 1, 1});
  // At health 50 the scale is 0.5 and x is -0.75.
  fg->transform().set_localPosition({-kHalfWidth * (1 - f), 0, 0});
}

}  // namespace ws
