#pragma once
// Pointer presses on the drawn UI: what a mouse button or a finger does to the widgets under
// it. The topmost image, raw image, button or slider under the pointer takes the press (a
// label is not a target: a press on a button's caption is a press on the button). A release
// over the same button presses it (Button::Press, as the console's `press`); a slider follows
// the pointer along its long side. Pointer down/up/drag/enter/exit events reach the target.
#include <map>

#include "platform/GameObject.h"
#include "platform/window/UiLayout.h"
#include "platform/window/UiRenderer.h"

namespace ws {

class World;

class UiPointer {
 public:
  UiScaler scaler;

  // True when the UI took the press (the game should not see it as a shot).
  bool Down(World& world, int pointer, Vector2 position, int screen_width, int screen_height);
  void Move(World& world, int pointer, Vector2 position, int screen_width, int screen_height);
  void Up(World& world, int pointer, Vector2 position, int screen_width, int screen_height);
  // The mouse moved without a press held: hover tints and enter/exit events, for the widget
  // under it or, off the interface, the scene object under it.
  void Hover(World& world, Vector2 position, int screen_width, int screen_height);
  // Forget every press (a scene change, the window losing focus).
  void Reset() { held_.clear(); }

  UiPointerState state() const;

  // The object that takes a press at this point, or null.
  static GameObject* HitTest(const std::vector<UiNode>& nodes, Vector2 position);
  // The scene object with a collider nearest the main camera under this point, or null.
  static GameObject* OverScene(World& world, Vector2 position);

 private:
  struct Held {
    ObjectRef target;
    ObjectRef slider;
    ScreenRect sliderRect;
    Vector2 last;
  };
  void Slide(const Held& h, Vector2 position);
  std::map<int, Held> held_;
  ObjectRef hovered_;
};

}  // namespace ws
