#pragma once
// Carries the HUD's radar on the "HudCanvas" object, where the level interface looks it up.
#include "platform/World.h"

namespace ws {

class RadarHandler : public Behaviour {
 public:
  ObjectRef Radar;

  static void Register(Ops<RadarHandler>& ops) { ops.field("Radar", &RadarHandler::Radar); }
};

}  // namespace ws
