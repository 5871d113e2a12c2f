#pragma once
// Desktop tool for building scenes: with Left Alt held, the right mouse button grabs the
// physics object under the pointer and carries it at the distance it was grabbed at; Alt
// with the arrow axes turns it while it is held.
#include "platform/Statics.h"
#include "platform/World.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Rigidbody.h"

namespace ws {

class Nl_DragObject : public Behaviour {
 public:
  // The camera the grab measures from and converts the pointer through. When no one has set
  // it, the scene's main camera is taken.
  inline static Ref<Camera> Cam;
  Ref<Rigidbody> rigidboy;
  float distanceZ = 0;
  bool isTaken = false;
  Vector3 offset;
  Vector3 dir;  // kept for older scenes; nothing reads it

  void Start() override;
  void Update() override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;

  static void Register(Ops<Nl_DragObject>& ops) {
    ops.field("rigidboy", &Nl_DragObject::rigidboy)
        .field("distanceZ", &Nl_DragObject::distanceZ)
        .field("isTaken", &Nl_DragObject::isTaken)
        .field("offset", &Nl_DragObject::offset)
        .field("dir", &Nl_DragObject::dir)
        .staticField("Cam", &Nl_DragObject::Cam);
  }
  static void ResetStatics();

 private:
  Camera* GrabCamera();
  Vector3 PointerAt(Camera& cam, float distance) const;
  void Grab(Camera& cam);
  bool over_ = false;
  inline static const bool registered_ = StaticResets::Add(&Nl_DragObject::ResetStatics);
};

}  // namespace ws
