/*
 * Converts between screen pixels and world space for a perspective camera. ViewDirection turns a
 * pixel into a camera-space direction, which ScreenPointToRay and ScreenToWorldPoint carry into
 * the world with the transform; WorldToScreenPoint runs the same arithmetic backwards.
 */
#include "platform/physics/Camera.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/device/Application.h"

namespace ws {

Camera* Camera::main(World& w) {
  for (GameObject* o : w.FindGameObjectsWithTag("MainCamera"))
    for (Camera* c : o->GetComponents<Camera>())
      if (c->enabled()) return c;
  return nullptr;
}

int Camera::pixelWidth() const { return world().app().screenWidth; }
int Camera::pixelHeight() const { return world().app().screenHeight; }

float Camera::aspect() const {
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Vector3 Camera::ViewDirection(Vector3 screen) const {
  float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  // Maps 0..w to -1..1: with w = 800, x = 600 gives 0.5. An empty screen counts as its centre.
  float nx = w > 0 ? 2 * screen.x / w - 1 : 0;
  float ny = h > 0 ? 2 * screen.y / h - 1 : 0;
  float tan_half = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  return {nx * tan_half * aspect(), ny * tan_half, 1};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  Vector3 v = ViewDirection(screen);
  Quaternion q = transform().rotation();
  // Since v.z is 1, scaling by nearClipPlane lands on the near plane; only the direction is
  // normalised.
  return {transform().position() + q * (v * nearClipPlane), (q * v).normalized()};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return transform().position() + transform().rotation() * (ViewDirection(screen) * screen.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
  Vector3 v = transform().rotation().inverse() * (p - transform().position());
  float tan_half = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  // At the camera's own depth there is no projection, and the divisions below would be by zero.
  if (v.z == 0 || tan_half <= 0) return {0, 0, v.z};
  float nx = v.x / (v.z * tan_half * aspect());
  float ny = v.y / (v.z * tan_half);
  return {(nx + 1) * 0.5f * static_cast<float>(pixelWidth()),
          (ny + 1) * 0.5f * static_cast<float>(pixelHeight()), v.z};
}

}  // namespace ws
