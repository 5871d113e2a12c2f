/*
 * Turns pointer presses, moves and releases into events, slider values and button clicks. Down
 * lays out the interface, finds the target and stores a Held under the pointer's id; Move and Up
 * look that entry up and do nothing without one, so several pointers can be held at once. Hover
 * keeps its own target in hovered_, apart from the presses, and state() sums up both for drawing.
 */
#include "platform/window/UiPointer.h"

#include <cmath>

#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Widgets.h"

namespace ws {

namespace {

template <class T>
bool HasEnabled(const GameObject& o) {
  auto* c = o.GetComponent<T>();
  return c && c->enabled();
}

// The search starts at the object itself and climbs, so the nearest enabled T wins. This is how a
// press on an image inside a button finds the button.
template <class T>
T* InChain(GameObject* o) {
  for (; o; o = o->parent())
    if (auto* c = o->GetComponent<T>(); c && c->enabled()) return c;
  return nullptr;
}

PointerEventData Data(int pointer, Vector2 p, Vector2 delta) {
  PointerEventData d;
  d.pointerId = pointer;
  d.position = p;
  d.delta = delta;
  return d;
}

}  // namespace

GameObject* UiPointer::HitTest(const std::vector<UiNode>& nodes, Vector2 p) {
  // Nodes come in drawing order, so the first match from the back is the topmost one.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    GameObject& o = *it->object;
    if (!it->rect.Contains(p)) continue;
    const Image* img = o.GetComponent<Image>();
    if ((img && img->enabled() && img->raycastTarget) || HasEnabled<RawImage>(o) || HasEnabled<Button>(o) ||
        HasEnabled<Slider>(o))
      return &o;
  }
  return nullptr;
}

// Uses the rect stored at the press, so the mapping stays put during a drag. With x 100, width 200
// and a range of 0 to 10, a pointer at x 150 gives t = 0.25 and the value 2.5, or 3 with
// wholeNumbers. Beyond the ends, Clamp01 holds the value at the minimum or maximum.
void UiPointer::Slide(const Held& h, Vector2 p) {
  auto* go = h.slider.get();
  auto* s = go ? go->GetComponent<Slider>() : nullptr;
  if (!s || !s->isActiveAndEnabled()) return;
  const ScreenRect& r = h.sliderRect;
  float t = r.width >= r.height ? (r.width > 0 ? (p.x - r.x) / r.width : 0)
                                : (r.height > 0 ? (p.y - r.y) / r.height : 0);
  float v = s->minValue + (s->maxValue - s->minValue) * Clamp01(t);
  if (s->wholeNumbers) v = std::round(v);
  s->set_value(v);
}

bool UiPointer::Down(World& world, int pointer, Vector2 p, int sw, int sh) {
  auto nodes = LayoutUi(world, sw, sh, scaler);
  GameObject* hit = HitTest(nodes, p);
  if (!hit) return false;
  Held h;
  h.target = hit;
  h.last = p;
  if (Slider* s = InChain<Slider>(hit)) {
    h.slider = s->gameObject();
    for (const UiNode& n : nodes)
      if (n.object == &s->gameObject()) h.sliderRect = n.rect;
  }
  held_[pointer] = h;
  SendPointerEvent(*hit, PointerEvent::Down, Data(pointer, p, {}));
  Slide(h, p);
  return true;
}

void UiPointer::Move(World&, int pointer, Vector2 p, int, int) {
  auto it = held_.find(pointer);
  if (it == held_.end()) return;
  Held& h = it->second;
  Vector2 delta = p - h.last;
  h.last = p;
  if (GameObject* t = h.target.get()) SendPointerEvent(*t, PointerEvent::Drag, Data(pointer, p, delta));
  Slide(h, p);
}

void UiPointer::Up(World& world, int pointer, Vector2 p, int sw, int sh) {
  auto it = held_.find(pointer);
  if (it == held_.end()) return;
  // Copied and erased before an event goes out, so the press is already over for a handler that
  // calls Reset or state().
  Held h = it->second;
  held_.erase(it);
  GameObject* target = h.target.get();
  if (!target) return;
  SendPointerEvent(*target, PointerEvent::Up, Data(pointer, p, {}));
  // A click: released over the button it went down on.
  Button* pressed = InChain<Button>(target);
  if (!pressed) return;
  // Laid out afresh, after the Up event, so a button that has moved from under the pointer since
  // the press is not clicked.
  GameObject* now = HitTest(LayoutUi(world, sw, sh, scaler), p);
  if (now && InChain<Button>(now) == pressed) pressed->Press();
}

// Off the interface the pointer is over what the main camera sees there: the nearest collider
// on its ray (a scene tool that grabs objects under the mouse needs to know).
GameObject* UiPointer::OverScene(World& world, Vector2 p) {
  GameObject* eye = world.MainCamera();
  auto* cam = eye ? eye->GetComponent<Camera>() : nullptr;
  if (!cam || !cam->isActiveAndEnabled()) return nullptr;
  RaycastHit hit;
  return world.physics().Raycast(cam->ScreenPointToRay({p.x, p.y, 0}), hit) ? hit.gameObject() : nullptr;
}

void UiPointer::Hover(World& world, Vector2 p, int sw, int sh) {
  GameObject* hit = HitTest(LayoutUi(world, sw, sh, scaler), p);
  if (!hit) hit = OverScene(world, p);
  GameObject* was = hovered_.get();
  if (hit == was) return;
  // The old object gets its Exit before the new one gets its Enter; both carry pointer id 0 and no
  // delta.
  if (was) SendPointerEvent(*was, PointerEvent::Exit, Data(0, p, {}));
  hovered_ = hit;
  if (hit) SendPointerEvent(*hit, PointerEvent::Enter, Data(0, p, {}));
}

UiPointerState UiPointer::state() const {
  UiPointerState s;
  auto owner = [](GameObject* o) -> const GameObject* {
    Button* b = InChain<Button>(o);
    return b ? &b->gameObject() : o;
  };
  if (GameObject* h = hovered_.get()) s.hovered = owner(h);
  // There is room for one pressed object: with several pointers held, the highest id whose target
  // still exists wins.
  for (auto& [id, held] : held_)
    if (GameObject* t = held.target.get()) s.pressed = owner(t);
  return s;
}

}  // namespace ws
