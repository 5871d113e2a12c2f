#include "platform/input/Input.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace ws {

KeyCode Input::MouseKey(int button) {
  if (button < 0 || button >= kMouseButtons) return KeyCode::None;
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

float Input::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void Input::SetAxis(std::string name, float value) { axes_[std::move(name)] = value; }

void Input::PressKey(KeyCode k) {
  if (k == KeyCode::None || k == KeyCode::Count) return;
  uint8_t& s = keys_[static_cast<size_t>(k)];
  if (!(s & kHeld))
    s |= kHeld | kDown;
  else
    s &= static_cast<uint8_t>(~kUpNextFrame);  // down again before its release showed
}

// A key that went down in this frame stays held to its end and shows its release in the
// next, so a press and release between two frames (a quick click, an input tool's tap) is
// seen by "held", "pressed this frame" and "released this frame" alike.
void Input::ReleaseKey(KeyCode k) {
  if (k == KeyCode::None || k == KeyCode::Count) return;
  uint8_t& s = keys_[static_cast<size_t>(k)];
  if (!(s & kHeld)) return;
  if (s & kDown)
    s |= kUpNextFrame;
  else
    s = static_cast<uint8_t>((s & ~kHeld) | kUp);
}

Touch* Input::FindTouch(int fingerId) {
  for (auto& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

// A finger that is already down starts over: one touch per finger id.
void Input::BeginTouch(int fingerId, Vector2 position) {
  std::erase_if(deferred_, [&](auto& d) { return d.first == fingerId; });
  Touch t{fingerId, position, {}, TouchPhase::Began};
  if (Touch* old = FindTouch(fingerId))
    *old = t;
  else
    touches_.push_back(t);
}

void Input::MoveTouch(int fingerId, Vector2 position) {
  Touch* t = FindTouch(fingerId);
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
  t->deltaPosition = t->deltaPosition + (position - t->position);
  t->position = position;
  if (t->phase == TouchPhase::Stationary && !(t->deltaPosition == Vector2{}))
    t->phase = TouchPhase::Moved;
}

void Input::Finish(int fingerId, TouchPhase phase) {
  Touch* t = FindTouch(fingerId);
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
  if (t->phase == TouchPhase::Began) {
    std::erase_if(deferred_, [&](auto& d) { return d.first == fingerId; });
    deferred_.emplace_back(fingerId, phase);
    return;
  }
  t->phase = phase;
}

void Input::EndFrame() {
  for (auto& s : keys_) s = (s & kUpNextFrame) ? static_cast<uint8_t>(kUp) : static_cast<uint8_t>(s & kHeld);
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  for (auto& [finger, phase] : deferred_)
    if (Touch* t = FindTouch(finger)) t->phase = phase;
  deferred_.clear();
}

void SendPointerEvent(GameObject& target, PointerEvent kind, const PointerEventData& data) {
  if (!target.activeInHierarchy() || target.destroyed()) return;
  // A snapshot: a handler may add behaviours, which see the next event, not this one.
  for (Behaviour* b : target.GetComponents<Behaviour>()) {
    if (!b->isActiveAndEnabled()) continue;  // an earlier handler may have switched it off
    LogSource source(b->typeName());
    switch (kind) {
      case PointerEvent::Down: b->OnPointerDown(data); break;
      case PointerEvent::Up: b->OnPointerUp(data); break;
      case PointerEvent::Drag: b->OnDrag(data); break;
      case PointerEvent::Enter: b->OnPointerEnter(data); break;
      case PointerEvent::Exit: b->OnPointerExit(data); break;
    }
  }
}

}  // namespace ws
