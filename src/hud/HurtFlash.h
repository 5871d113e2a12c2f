#pragma once
// The red at the screen's edges when the player is hurt: every blow lights the edge pictures
// at full strength and they fade out over a few frames. A heal shows nothing. Looks only:
// it reads the player's hit points and colours its own pictures.
#include "platform/World.h"
#include "platform/kit/FPSPlayer.h"

namespace ws {

class HurtFlash : public Behaviour {
 public:
  Ref<FPSPlayer> player;
  // Its pictures (children too) are clear but while the flash lasts: kept active, they start
  // once and cost nothing per frame.
  ObjectRef edges;
  int flashFrames = 24;
  float peakAlpha = 0.75f;

  void Start() override;
  void LateUpdate() override;

  static void Register(Ops<HurtFlash>& ops) {
    ops.field("player", &HurtFlash::player)
        .field("edges", &HurtFlash::edges)
        .field("flashFrames", &HurtFlash::flashFrames)
        .field("peakAlpha", &HurtFlash::peakAlpha);
  }

 private:
  float last_hit_points_ = 0;
  long hurt_frame_ = -1000;
};

}  // namespace ws
