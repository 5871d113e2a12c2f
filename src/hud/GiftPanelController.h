#pragma once
// The weapon gift panel: each time it is shown the crate appears, and `time` seconds later the
// panel's own animation gives way to the crate's opening.
#include "platform/World.h"

namespace ws {

class GiftPanelController : public Behaviour {
 public:
  ObjectRef Crate;
  float time = 0;

  void OnEnable() override;
  void OpenCrate();

  static void Register(Ops<GiftPanelController>& ops);
};

}  // namespace ws
