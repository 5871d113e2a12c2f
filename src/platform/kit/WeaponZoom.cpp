/*
 * Maps a zoom value linearly onto a camera's field of view, measured from the one it had before
 * zooming.
 */
#include "platform/kit/WeaponZoom.h"

#include "platform/physics/Camera.h"

namespace ws {

void WeaponZoom::Register(Ops<WeaponZoom>& ops) {
  ops.add("fov_radial_slider_value", &WeaponZoom::fov_radial_slider_value);
  ops.field("camera", &WeaponZoom::camera)
      .field("zoomedFieldOfView", &WeaponZoom::zoomedFieldOfView)
      .field("zoom", &WeaponZoom::zoom);
}

Camera* WeaponZoom::view() const {
  if (Camera* c = camera.get()) return c;
  return Camera::main(world());
}

void WeaponZoom::Start() {
  if (Camera* c = view(); c && base_ < 0) base_ = c->fieldOfView;
}

void WeaponZoom::fov_radial_slider_value(float value) {
  Camera* c = view();
  if (!c) return;
  // Taken once, so repeated slider values do not compound.
  if (base_ < 0) base_ = c->fieldOfView;
  zoom = Clamp(value, 0, 100);
  // From 60 degrees towards 20, a zoom of 50 gives 40.
  c->fieldOfView = base_ + (zoomedFieldOfView - base_) * zoom / 100.0f;
}

}  // namespace ws
