/*
 * Advances a body by one step from its velocity, collected force, drag and turn rate, and writes
 * the result to its transform. Enabling registers it with the world's physics, whose step calls
 * Integrate; pushes made between steps either change the velocity at once or wait in force_.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace ws {

Rigidbody::~Rigidbody() { Leave(); }

void Rigidbody::OnEnable() { world().physics().Register(*this); }
void Rigidbody::OnDisable() { Leave(); }

// Unregister clears physics_, so the destructor's call after OnDisable does nothing.
void Rigidbody::Leave() {
  if (physics_) physics_->Unregister(*this);
}

Vector3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::MovePosition(Vector3 p) { transform().set_position(p); }

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  // With a mass of zero or less an impulse adds nothing, just as Integrate then ignores force_.
  float inv_mass = mass > 0 ? 1.0f / mass : 0.0f;
  switch (mode) {
    case ForceMode::Force: force_ += f; break;
    case ForceMode::Impulse: velocity += f * inv_mass; break;
    case ForceMode::VelocityChange: velocity += f; break;
  }
}

void Rigidbody::Integrate(Vector3 gravity, float dt, const float* ground_height) {
  if (isKinematic) {
    // Dropped so that pushes do not pile up and burst out once the body stops being kinematic.
    force_ = {};
    return;
  }
  if (useGravity) velocity += gravity * dt;
  if (mass > 0) velocity += force_ * (dt / mass);
  force_ = {};
  // 1 / (1 + drag dt) damps like drag dt for small steps and never reverses the motion.
  if (drag > 0) velocity = velocity * (1.0f / (1.0f + drag * dt));
  Vector3 p = transform().position() + velocity * dt;
  if (ground_height && p.y < *ground_height) {
    p.y = *ground_height;
    if (velocity.y < 0) velocity.y = 0;
  }
  transform().set_position(p);
  float turn = angularVelocity.magnitude() * dt;
  if (!freezeRotation && turn > 0)
    transform().set_rotation((Quaternion::AngleAxis(turn, angularVelocity) * transform().rotation()).normalized());
}

}  // namespace ws
