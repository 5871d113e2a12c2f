#pragma once
// What the window does to the world's input, one step at a time: a key, the mouse, a finger, a
// press on the drawn UI, a named axis, the screen's size, a debug button. The window turns its
// SDL events into these and feeds them; a recording keeps them, and a replay feeds the same
// steps to a world without a window, so both worlds see the same input at the same frames.
#include <functional>
#include <string>

#include "platform/Math.h"

namespace ws {

class World;
class UiPointer;

struct InputEvent {
  enum class Kind {
    Key,            // id: the KeyCode; down
    MousePosition,  // p
    MouseButton,    // id: the button; down
    TouchBegin,     // id: the finger; p
    TouchMove,      // id; p
    TouchEnd,       // id
    PointerDown,    // id: the pointer; p; w, h: the screen
    PointerMove,
    PointerUp,
    Hover,          // p; w, h
    Axis,           // name; value
    Screen,         // w, h
    GuiPress,       // name: the debug button's label
  };
  Kind kind = Kind::Key;
  int id = 0;
  bool down = false;
  Vector2 p{};
  int w = 0, h = 0;
  std::string name{};
  float value = 0;
};

// The kind's name in a replay file ("key", "pointer_down", ...), and back; false when unknown.
const char* InputEventKindName(InputEvent::Kind kind);
bool ParseInputEventKind(const std::string& name, InputEvent::Kind& kind);

// Applies one step to the world's input and the UI under `pointer`. Returns what a pointer
// press answers (true: the UI took it); false for every other kind.
bool ApplyInputEvent(World& world, UiPointer& pointer, const InputEvent& e);

}  // namespace ws
