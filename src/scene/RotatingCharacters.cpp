#include "scene/RotatingCharacters.h"

#include "platform/input/Input.h"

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

void RotatingCharacters::OnPointerDown(const PointerEventData&) {
  LastMousePos = world().input().mousePosition();
}

void RotatingCharacters::OnDrag(const PointerEventData&) {
  const Vector3 now = world().input().mousePosition();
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
