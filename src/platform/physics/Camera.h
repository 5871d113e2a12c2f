#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/physics/Physics.h"

namespace ws {

// A perspective camera. Screen points are in pixels with (0, 0) at the bottom left; the
// screen size is the Application's.
class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  // The first enabled camera on an object tagged "MainCamera".
  static Camera* main(World& w);

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // The ray from the near plane through the screen point (its z is ignored).
  Ray ScreenPointToRay(Vector3 screen) const;
  // The world point under the screen point, screen.z units in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // Pixels, with z the depth in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world) const;

  static void Register(Ops<Camera>& ops) {
    ops.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane);
  }

 private:
  Vector3 ViewDirection(Vector3 screen) const;  // camera space, z = 1
};

}  // namespace ws
