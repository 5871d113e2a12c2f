/*
 * Runs the registered draw callbacks and carries presses from one pass to the next. Press checks a
 * label against the last finished pass and queues it; Pass moves the queue to pressing_, where
 * Button consumes it while recording what is drawn. A press that no Button call claims in that
 * pass is dropped.
 */
#include "platform/ui/DebugGui.h"

#include <algorithm>

namespace ws {

void DebugGui::Add(Behaviour& owner, std::function<void(DebugGui&)> draw) {
  // Adding an owner again replaces its callback and moves it to the end of the drawing order.
  Remove(owner);
  clients_.push_back(Client{Ref<Behaviour>(&owner), &owner, std::move(draw)});
}

void DebugGui::Remove(const Behaviour& owner) {
  std::erase_if(clients_, [&](const Client& c) { return c.key == &owner; });
}

void DebugGui::Pass() {
  // A press counts for the one pass after it; drawing may add or remove clients, so walk a copy.
  pressing_ = std::move(pressed_);
  pressed_.clear();
  drawing_.clear();
  std::erase_if(clients_, [](const Client& c) { return !c.owner.get(); });
  auto clients = clients_;
  for (auto& c : clients)
    if (Behaviour* b = c.owner.get(); b && b->isActiveAndEnabled()) c.draw(*this);
  drawn_ = std::move(drawing_);
  drawing_.clear();
  pressing_.clear();
}

bool DebugGui::Button(GuiRect rect, std::string_view label) {
  drawing_.push_back(Drawn{rect, std::string(label)});
  auto it = std::find(pressing_.begin(), pressing_.end(), label);
  if (it == pressing_.end()) return false;
  pressing_.erase(it);
  return true;
}

bool DebugGui::Press(std::string_view label) {
  bool shown = std::any_of(drawn_.begin(), drawn_.end(), [&](const Drawn& d) { return d.label == label; });
  if (shown) pressed_.emplace_back(label);
  return shown;
}

}  // namespace ws
