#pragma once
// Poses a soldier's jointed figure from the soldier's own state, after it has moved this
// frame: walking swings the legs and arms, aiming (it has found the player and may attack)
// raises the gun to the shoulder, each shot lights the gun's muzzle for a few frames, and
// death tips the whole figure over backwards until it lies flat, where it stays until the
// body is removed. Looks only: the hit boxes stay where the soldier's own objects put them.
#include "platform/World.h"

namespace ws {

class SoldierFigure : public Behaviour {
 public:
  ObjectRef figure;  // turns about the feet when the soldier falls
  ObjectRef legL, legR, armL, armR;  // joints at the hips and shoulders, turned about x
  ObjectRef muzzleFlash;  // on the soldier's gun, clear (alpha 0) but for a few frames per shot
  float strideLength = 1.4f;    // metres walked per full swing of the legs
  float strideDegrees = 30;     // the legs' swing each way
  float armSwingDegrees = 20;   // the arms' swing each way when not aiming
  float aimDegrees = 80;        // the arms raised forward when aiming
  float walkingSpeed = 0.2f;    // metres per second from which it counts as walking
  int flashFrames = 3;

  bool walking = false;
  float fallen = 0;  // 0 standing, 1 lying flat

  void Start() override;
  void LateUpdate() override;

  static void Register(Ops<SoldierFigure>& ops) {
    ops.field("figure", &SoldierFigure::figure)
        .field("legL", &SoldierFigure::legL)
        .field("legR", &SoldierFigure::legR)
        .field("armL", &SoldierFigure::armL)
        .field("armR", &SoldierFigure::armR)
        .field("muzzleFlash", &SoldierFigure::muzzleFlash)
        .field("strideLength", &SoldierFigure::strideLength)
        .field("strideDegrees", &SoldierFigure::strideDegrees)
        .field("armSwingDegrees", &SoldierFigure::armSwingDegrees)
        .field("aimDegrees", &SoldierFigure::aimDegrees)
        .field("walkingSpeed", &SoldierFigure::walkingSpeed)
        .field("flashFrames", &SoldierFigure::flashFrames)
        .field("walking", &SoldierFigure::walking)
        .field("fallen", &SoldierFigure::fallen);
  }

 private:
  void Fall(float dt, float seconds);
  Vector3 last_position_;
  float phase_ = 0;  // radians along the stride
  long seen_shots_ = 0;
  long shot_frame_ = -1000;
};

}  // namespace ws
