/*
 * Pointer enter and exit keep over_ current, and Update uses it to decide whether a press grabs
 * the object. Grab stores the distance and offset that Update then uses to move the body each
 * frame until the button is released. The camera is static, so all instances share it.
 */
#include "scene/Nl_DragObject.h"

#include "platform/input/Input.h"

namespace ws {

namespace {
constexpr int kRightButton = 1;
constexpr float kTurnDegreesPerSecond = 100;
}  // namespace

void Nl_DragObject::ResetStatics() { Cam = {}; }

void Nl_DragObject::Start() { rigidboy = GetComponent<Rigidbody>(); }

void Nl_DragObject::OnPointerEnter(const PointerEventData&) { over_ = true; }

void Nl_DragObject::OnPointerExit(const PointerEventData&) { over_ = false; }

Camera* Nl_DragObject::GrabCamera() {
  if (!Cam)
    if (GameObject* main = world().MainCamera()) Cam = main->GetComponent<Camera>();
  return Cam.get();
}

// ScreenToWorldPoint takes z as the distance from the camera, so the pointer's own z is replaced.
Vector3 Nl_DragObject::PointerAt(Camera& cam, float distance) const {
  Vector3 p = world().input().mousePosition();
  p.z = distance;
  return cam.ScreenToWorldPoint(p);
}

void Nl_DragObject::Grab(Camera& cam) {
  Rigidbody* body = rigidboy.get();
  if (!body) return;
  isTaken = true;
  distanceZ = Vector3::Distance(cam.transform().position(), transform().position());
  // Keeps the body from jumping to the pointer: grabbed at x 2.5 with the pointer at 2, it stays
  // 0.5 ahead.
  offset = body->position() - PointerAt(cam, distanceZ);
  body->velocity = {};
  body->useGravity = false;
  body->freezeRotation = true;
}

void Nl_DragObject::Update() {
  Input& in = world().input();
  Camera* cam = GrabCamera();
  if (!cam) return;
  if (over_ && in.GetKey(KeyCode::LeftAlt) && in.GetMouseButtonDown(kRightButton)) Grab(*cam);
  if (!isTaken) return;
  Rigidbody* body = rigidboy.get();
  if (!body) return;
  if (in.GetMouseButton(kRightButton)) {
    body->MovePosition(PointerAt(*cam, distanceZ) + offset);
  } else {
    // Gravity and rotation come back on release whatever they were before the grab. Letting go of
    // Alt alone stops the turning, not the carrying.
    body->useGravity = true;
    body->freezeRotation = false;
    isTaken = false;
  }
  if (!in.GetKey(KeyCode::LeftAlt)) return;
  const float dt = static_cast<float>(world().deltaTime());
  if (float h = in.GetAxis("Horizontal"); h != 0)
    transform().Rotate(Vector3::up() * (kTurnDegreesPerSecond * dt * h), Space::World);
  if (float v = in.GetAxis("Vertical"); v != 0)
    transform().Rotate(Vector3::right() * (kTurnDegreesPerSecond * dt * v), Space::World);
}

}  // namespace ws
