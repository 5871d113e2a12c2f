#pragma once
#include <cstddef>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/physics/Physics.h"

namespace ws {

enum class ForceMode { Force, Impulse, VelocityChange };

// A body the physics step moves: gravity, velocity, linear drag and a turn rate. It has no
// collision response; the world's optional ground height is the only thing it rests on.
class Rigidbody : public Behaviour {
 public:
  ~Rigidbody() override;

  Vector3 velocity;
  bool useGravity = true;
  bool isKinematic = false;  // moved by code only: the step leaves it alone
  bool freezeRotation = false;
  float mass = 1.0f;
  float drag = 0.0f;
  Vector3 angularVelocity;  // degrees per second about world axes

  Vector3 position() const;
  void MovePosition(Vector3 p);
  // Force and Impulse are divided by the mass; VelocityChange is not.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

  static void Register(Ops<Rigidbody>& ops) {
    ops.field("velocity", &Rigidbody::velocity)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("freezeRotation", &Rigidbody::freezeRotation)
        .field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularVelocity", &Rigidbody::angularVelocity);
  }

 private:
  friend class Physics;
  // One step of semi-implicit Euler integration.
  void Integrate(Vector3 gravity, float dt, const float* ground_height);
  void Leave();

  Vector3 force_;  // Force-mode pushes collected until the next step
  Physics* physics_ = nullptr;
  size_t slot_ = 0;
};

}  // namespace ws
