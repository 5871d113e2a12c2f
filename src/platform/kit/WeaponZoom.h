#pragma once
// The guns' zoom: narrows the main camera's view as the zoom control asks, from the camera's
// own field of view at 0 to `zoomedFieldOfView` at 100.
#include "platform/World.h"

namespace ws {

class Camera;

class WeaponZoom : public Behaviour {
 public:
  Ref<Camera> camera;            // the view that narrows; the main camera when empty
  float zoomedFieldOfView = 20;  // degrees, at a zoom of 100
  float zoom = 0;                // 0 to 100, as last asked

  void Start() override;
  // Values outside 0 to 100 are held to that range: a drag past either end of the control
  // stops at the widest or narrowest view.
  void fov_radial_slider_value(float value);

  static void Register(Ops<WeaponZoom>& ops);

 private:
  Camera* view() const;
  float base_ = -1;  // the camera's field of view before any zoom
};

}  // namespace ws
