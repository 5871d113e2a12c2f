#pragma once
// The immediate-mode debug buttons of test scenes. A behaviour that draws some joins the GUI
// pass while it is enabled (Add in OnEnable, Remove in OnDisable) and, on every pass, calls
// Button(rect, label), which answers whether that button was pressed. Headless nothing is drawn:
// each pass records the buttons it was asked for, and a test or a tool presses one by its label,
// which makes the next pass's Button with that label return true, once.
//   world.service<DebugGui>().Pass();   // one GUI pass, after the frame
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

namespace ws {

struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const GuiRect&, const GuiRect&) = default;
};

class DebugGui {
 public:
  struct Drawn {
    GuiRect rect;
    std::string label;
  };

  // `draw` runs on every pass while `owner` is alive, enabled and active in the hierarchy.
  void Add(Behaviour& owner, std::function<void(DebugGui&)> draw);
  void Remove(const Behaviour& owner);

  // One pass: every drawing behaviour in the order it joined.
  void Pass();
  bool Button(GuiRect rect, std::string_view label);

  // The buttons the last pass drew, in drawing order.
  const std::vector<Drawn>& drawn() const { return drawn_; }
  // Presses a button the last pass drew; false (nothing pressed) when it drew none by that label.
  bool Press(std::string_view label);

 private:
  struct Client {
    Ref<Behaviour> owner;
    const Behaviour* key;
    std::function<void(DebugGui&)> draw;
  };
  std::vector<Client> clients_;
  std::vector<Drawn> drawn_, drawing_;
  std::vector<std::string> pressed_, pressing_;
};

}  // namespace ws
