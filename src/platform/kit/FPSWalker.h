#pragma once
// Walks the player over the ground plane from a stick input (the on-screen joystick or a bot)
// plus the "Horizontal"/"Vertical" axes (keys), and turns the player and the main camera below
// it by the "Mouse X"/"Mouse Y" axes (the mouse look). Each stride walked tells `footsteps`
// "PLaySound"; the first stride sounds as the player sets off.
#include <string>

#include "platform/World.h"
#include "platform/physics/Physics.h"

namespace ws {

class FPSWalker : public Behaviour {
 public:
  float walkSpeed = 9.5f;      // scene units per second
  std::string speedKey;        // saved movement setting in [0, 1]; speed = setting x speedScale
  float speedScale = 19;
  float defaultSetting = 0.5f;  // used while the setting has never been saved
  Vector2 move;                // x: strafe, y: forward; each -1 to 1
  // A finger another control has taken (the zoom slider): the walker stands still until that
  // control lets it go. -1: none.
  int heldFinger = -1;
  float lookSensitivity = 0.15f;  // degrees per unit of "Mouse X" / "Mouse Y"
  float maxPitch = 80;            // degrees up or down the camera may look
  ObjectRef footsteps;            // the object that sounds a footstep
  float strideLength = 2.4f;      // scene units between footsteps
  // The body that bumps into things: it stops at colliders on these layers and slides along
  // them (its own colliders and those below it are not in the way).
  float radius = 0.4f;
  float height = 1.8f;
  float stepHeight = 0.3f;  // what is lower than this is stepped over
  int collisionMask = kAllLayers;

  void Start() override;
  void Update() override;
  void do_not_move(int finger_id) { heldFinger = finger_id; }
  void now_move() { heldFinger = -1; }

  static void Register(Ops<FPSWalker>& ops) {
    ops.add("do_not_move", &FPSWalker::do_not_move).add("now_move", &FPSWalker::now_move);
    ops.field("walkSpeed", &FPSWalker::walkSpeed)
        .field("speedKey", &FPSWalker::speedKey)
        .field("speedScale", &FPSWalker::speedScale)
        .field("defaultSetting", &FPSWalker::defaultSetting)
        .field("move", &FPSWalker::move)
        .field("heldFinger", &FPSWalker::heldFinger)
        .field("lookSensitivity", &FPSWalker::lookSensitivity)
        .field("maxPitch", &FPSWalker::maxPitch)
        .field("footsteps", &FPSWalker::footsteps)
        .field("strideLength", &FPSWalker::strideLength)
        .field("radius", &FPSWalker::radius)
        .field("height", &FPSWalker::height)
        .field("stepHeight", &FPSWalker::stepHeight)
        .field("collisionMask", &FPSWalker::collisionMask);
  }

 private:
  void Look(float yaw, float pitch);
  void Stride(float walked);
  float to_next_step_ = 0;  // scene units left to walk before the next footstep
};

}  // namespace ws
