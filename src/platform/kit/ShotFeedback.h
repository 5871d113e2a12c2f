#pragma once
// What the player sees of his own shots, on the camera beside the weapon switcher: for every
// shot of the held gun a muzzle flash at its muzzle, a kick of the guns, a tracer from the
// muzzle to where the shot stopped (or as far as the gun reaches) fading out, sparks where it
// landed, and the hit marker on the crosshair when it hit a soldier. Everything counts in
// frames from the frame of the shot. Looks only: it reads the guns and moves its own objects.
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class WeaponSwitcher;

class ShotFeedback : public Behaviour {
 public:
  // The effects are shown and hidden by their see-through (platform/render/ShapeAlpha.h).
  ObjectRef guns;       // the guns' holder, kicked back and up by each shot
  ObjectRef flash;      // a child of the holder, shown at the held gun's muzzle
  ObjectRef tracer;     // a root, stretched along the shot
  ObjectRef sparks;     // a root with a few small shapes, at the landing point
  Ref<Image> hitMarker; // opaque while the marker is up, clear otherwise
  int flashFrames = 3;
  int recoilFrames = 6;
  int tracerFrames = 5;
  int sparkFrames = 8;
  int markerFrames = 12;
  float recoilKick = 0.06f;     // metres back, for a gun without a GunLook of its own
  float recoilPitch = 5;        // degrees up, likewise
  float tracerWidth = 0.012f;
  float tracerGap = 0.8f;       // metres from the muzzle to where the tracer starts
  float tracerAlpha = 0.9f;

  void Start() override;
  void LateUpdate() override;

  static void Register(Ops<ShotFeedback>& ops) {
    ops.field("guns", &ShotFeedback::guns)
        .field("flash", &ShotFeedback::flash)
        .field("tracer", &ShotFeedback::tracer)
        .field("sparks", &ShotFeedback::sparks)
        .field("hitMarker", &ShotFeedback::hitMarker)
        .field("flashFrames", &ShotFeedback::flashFrames)
        .field("recoilFrames", &ShotFeedback::recoilFrames)
        .field("tracerFrames", &ShotFeedback::tracerFrames)
        .field("sparkFrames", &ShotFeedback::sparkFrames)
        .field("markerFrames", &ShotFeedback::markerFrames)
        .field("recoilKick", &ShotFeedback::recoilKick)
        .field("recoilPitch", &ShotFeedback::recoilPitch)
        .field("tracerWidth", &ShotFeedback::tracerWidth)
        .field("tracerGap", &ShotFeedback::tracerGap)
        .field("tracerAlpha", &ShotFeedback::tracerAlpha);
  }

 private:
  long ShotsSoFar() const;
  void Shot(const class Weapon& gun);
  void Show(long now);
  Ref<WeaponSwitcher> switcher_;
  long seen_shots_ = 0;
  long shot_frame_ = -1000;
  long hit_frame_ = -1000;
  Vector3 guns_rest_;
  Quaternion guns_rest_turn_;
  bool landed_ = false;
  float kick_ = 0, pitch_ = 0;  // the last shot's gun's
};

}  // namespace ws
