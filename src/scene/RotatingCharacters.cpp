#include "scene/RotatingCharacters.h"


namespace ws {

namespace {
constexpr float kTurnDegrees = 10;

void TurnAboutOwnUp(ObjectRef& character, float degrees) {
  if (GameObject* c = character.get()) c->transform().Rotate({0, degrees, 0}, Space::Self);
}
}  // namespace

void RotatingCharacters::Register(Ops<RotatingCharacters>& ops) {
  ops.add("RotateLeft", &RotatingCharacters::RotateLeft).add("RotateRight", &RotatingCharacters::RotateRight);
  ops.field("Character", &RotatingCharacters::Character)
      .field("LastMousePos", &RotatingCharacters::LastMousePos);
}

// The pointer is the one the event is about: a finger on a phone, the mouse on a desktop.
void RotatingCharacters::OnPointerDown(const PointerEventData& e) { LastMousePos = {e.position.x, e.position.y, 0}; }

void RotatingCharacters::OnDrag(const PointerEventData& e) {
  const Vector3 now{e.position.x, e.position.y, 0};
  if (now.x > LastMousePos.x) {
    RotateLeft();
  } else if (now.x < LastMousePos.x) {
    RotateRight();
  } else {
    return;
  }
  LastMousePos = now;
}

void RotatingCharacters::RotateLeft() { TurnAboutOwnUp(Character, -kTurnDegrees); }

void RotatingCharacters::RotateRight() { TurnAboutOwnUp(Character, kTurnDegrees); }

}  // namespace ws
