#pragma once
// The light and air of a scene as the window draws it: the sky's colour at the horizon and
// overhead, distance fog that fades far things into the horizon's colour, and the sun's
// direction. A world service a scene sets (each level its own); without one the window draws
// a clear midday sky. Headless runs keep it as data.
#include "platform/Math.h"

namespace ws {

struct RenderSettings {
  Color horizon{0.62f, 0.76f, 0.90f, 1};  // the sky at the horizon, and the fog's colour
  Color zenith{0.24f, 0.46f, 0.80f, 1};   // the sky overhead
  float fogStart = 45;                    // metres from the eye where the fog begins
  float fogEnd = 260;                     // where it is thickest
  float fogDensity = 0.7f;                // how much of the colour it takes there, 0 to 1
  Vector3 lightDirection{-0.4f, -1.0f, 0.3f};  // towards where the light goes
};

}  // namespace ws
