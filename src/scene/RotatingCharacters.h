#pragma once
// Turns a character in the shop by dragging across the object this sits on: every drag
// event turns it a fixed 10 degrees the way the pointer went, however far it went.
#include "platform/World.h"

namespace ws {

class RotatingCharacters : public Behaviour {
 public:
  ObjectRef Character;
  Vector3 LastMousePos;

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

  void RotateLeft();
  void RotateRight();

  static void Register(Ops<RotatingCharacters>& ops);
};

}  // namespace ws
