/*
 * Applies input steps to a world one at a time and turns their kinds into text names and back.
 * Both name lookups scan one table, so a listed kind's name parses back to the same kind. Keys,
 * mouse, touches and axes go to the world's Input, pointer steps and hover to UiPointer, and the
 * rest set the screen size or press a debug button.
 */
#include "platform/window/InputFeed.h"

#include <array>
#include <utility>

#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/ui/DebugGui.h"
#include "platform/window/UiPointer.h"

namespace ws {

namespace {
using Kind = InputEvent::Kind;
// A new kind needs a row here and a larger array size; without one its name comes out as "?",
// which does not parse back.
constexpr std::array<std::pair<Kind, const char*>, 13> kKindNames{{
    {Kind::Key, "key"},
    {Kind::MousePosition, "mouse_position"},
    {Kind::MouseButton, "mouse_button"},
    {Kind::TouchBegin, "touch_begin"},
    {Kind::TouchMove, "touch_move"},
    {Kind::TouchEnd, "touch_end"},
    {Kind::PointerDown, "pointer_down"},
    {Kind::PointerMove, "pointer_move"},
    {Kind::PointerUp, "pointer_up"},
    {Kind::Hover, "hover"},
    {Kind::Axis, "axis"},
    {Kind::Screen, "screen"},
    {Kind::GuiPress, "gui_press"},
}};
}  // namespace

const char* InputEventKindName(Kind kind) {
  for (auto& [k, name] : kKindNames)
    if (k == kind) return name;
  return "?";
}

// On an unknown name `kind` keeps the value it had.
bool ParseInputEventKind(const std::string& name, Kind& kind) {
  for (auto& [k, n] : kKindNames)
    if (name == n) {
      kind = k;
      return true;
    }
  return false;
}

bool ApplyInputEvent(World& world, UiPointer& pointer, const InputEvent& e) {
  Input& in = world.input();
  switch (e.kind) {
    case Kind::Key:
      // Ids outside 1 to Count - 1 are dropped before the cast to KeyCode.
      if (e.id <= 0 || e.id >= static_cast<int>(KeyCode::Count)) return false;
      if (e.down) in.PressKey(static_cast<KeyCode>(e.id)); else in.ReleaseKey(static_cast<KeyCode>(e.id));
      return false;
    case Kind::MousePosition: in.SetMousePosition(e.p); return false;
    case Kind::MouseButton:
      // Buttons count from 0, so unlike a key, id 0 is valid.
      if (e.id < 0 || e.id >= Input::kMouseButtons) return false;
      if (e.down) in.PressMouseButton(e.id); else in.ReleaseMouseButton(e.id);
      return false;
    case Kind::TouchBegin: in.BeginTouch(e.id, e.p); return false;
    case Kind::TouchMove: in.MoveTouch(e.id, e.p); return false;
    case Kind::TouchEnd: in.EndTouch(e.id); return false;
    case Kind::PointerDown: return pointer.Down(world, e.id, e.p, e.w, e.h);
    case Kind::PointerMove: pointer.Move(world, e.id, e.p, e.w, e.h); return false;
    case Kind::PointerUp: pointer.Up(world, e.id, e.p, e.w, e.h); return false;
    case Kind::Hover: pointer.Hover(world, e.p, e.w, e.h); return false;
    case Kind::Axis: in.SetAxis(e.name, e.value); return false;
    case Kind::Screen:
      world.app().screenWidth = e.w;
      world.app().screenHeight = e.h;
      return false;
    case Kind::GuiPress:
      // Without a DebugGui service in the world the press is dropped.
      if (DebugGui* gui = world.FindService<DebugGui>()) gui->Press(e.name);
      return false;
  }
  return false;
}

}  // namespace ws
