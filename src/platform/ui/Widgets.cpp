/*
 * Clamps and optionally rounds slider values, storing a changed result before telling the
 * listeners.
 */
#include "platform/ui/Widgets.h"

#include <cmath>

namespace ws {

float Slider::clamp(float v) const {
  v = Clamp(v, minValue, maxValue);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::set_value(float v) {
  float c = clamp(v);
  if (c == value_) return;
  value_ = c;
  onValueChanged.Invoke(value_);
}

}  // namespace ws
