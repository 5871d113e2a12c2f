#include "platform/window/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

float UiScaler::ScaleFor(float w, float h) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
  if (expand) return std::min(w / referenceResolution.x, h / referenceResolution.y);
  // Blends in log space, so a screen twice as wide and half as high keeps the scale of 1.
  float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
  float m = Clamp01(matchWidthOrHeight);
  return std::exp2(lw + (lh - lw) * m);
}

ScreenRect ResolveRect(const ScreenRect& p, Vector2 amin, Vector2 amax, Vector2 pivot, Vector2 pos, Vector2 delta,
                       Vector2 scale) {
  float ax0 = p.x + p.width * amin.x, ay0 = p.y + p.height * amin.y;
  float ax1 = p.x + p.width * amax.x, ay1 = p.y + p.height * amax.y;
  float w = (ax1 - ax0) + delta.x, h = (ay1 - ay0) + delta.y;
  float px = ax0 + (ax1 - ax0) * pivot.x + pos.x, py = ay0 + (ay1 - ay0) * pivot.y + pos.y;
  w *= scale.x;
  h *= scale.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

int TextWrapWidth(const Text& text, const ScreenRect& rect) {
  return text.wrap && rect.width >= 8 ? static_cast<int>(rect.width) : 0;
}

ScreenRect AlignText(const Text& text, const ScreenRect& r, float w, float h) {
  float x = r.x + (r.width - w) / 2;
  if (text.align == TextAlign::Left) x = r.x;
  else if (text.align == TextAlign::Right) x = r.x + r.width - w;
  // y counts up from the bottom of the screen: the top of the rect is y + height.
  float y = r.y + (r.height - h) / 2;
  if (text.valign == TextVerticalAlign::Top) y = r.y + r.height - h;
  else if (text.valign == TextVerticalAlign::Bottom) y = r.y;
  return {std::round(x), std::round(y), w, h};
}

namespace {

void Walk(GameObject& o, const ScreenRect& parent, float scale, int depth, std::vector<UiNode>& out) {
  if (!o.activeInHierarchy() || o.destroyed()) return;
  ScreenRect r = parent;
  if (auto* rt = o.GetComponent<RectTransform>()) {
    Vector3 s = o.transform().localScale();
    // Offsets and sizes are canvas units: scaled to pixels here. The transform's own local
    // offset moves the widget too, as the slide-in effects move it.
    const Vector3 moved = o.transform().localPosition();
    r = ResolveRect(parent, rt->anchorMin, rt->anchorMax, rt->pivot,
                    (rt->anchoredPosition + Vector2{moved.x, moved.y}) * scale, rt->sizeDelta * scale, {s.x, s.y});
  }
  out.push_back(UiNode{&o, r, scale, depth});
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* c = o.child(i)) Walk(*c, r, scale, depth + 1, out);
}

bool UnderCanvas(const GameObject& o) {
  for (GameObject* p = o.parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return true;
  return false;
}

void FindCanvases(GameObject& o, std::vector<std::pair<Canvas*, size_t>>& out) {
  if (!o.activeInHierarchy() || o.destroyed()) return;
  if (auto* c = o.GetComponent<Canvas>(); c && c->enabled() && !UnderCanvas(o)) {
    out.emplace_back(c, out.size());
    return;  // a canvas inside a canvas is drawn with its parent
  }
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* c = o.child(i)) FindCanvases(*c, out);
}

}  // namespace

std::vector<UiNode> LayoutUi(World& world, int sw, int sh, const UiScaler& scaler) {
  std::vector<std::pair<Canvas*, size_t>> canvases;
  for (GameObject* root : world.Roots())
    if (root) FindCanvases(*root, canvases);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](auto& a, auto& b) { return a.first->sortingOrder < b.first->sortingOrder; });
  float scale = scaler.ScaleFor(static_cast<float>(sw), static_cast<float>(sh));
  ScreenRect screen{0, 0, static_cast<float>(sw), static_cast<float>(sh)};
  std::vector<UiNode> nodes;
  for (auto& [canvas, order] : canvases) {
    GameObject& o = canvas->gameObject();
    // The canvas object itself covers the screen, whatever its RectTransform says.
    nodes.push_back(UiNode{&o, screen, scale, 0});
    for (size_t i = 0; i < o.childCount(); ++i)
      if (GameObject* c = o.child(i)) Walk(*c, screen, scale, 1, nodes);
  }
  return nodes;
}

bool FindUiRect(World& world, const GameObject& object, int sw, int sh, ScreenRect& out, const UiScaler& scaler) {
  for (const UiNode& n : LayoutUi(world, sw, sh, scaler))
    if (n.object == &object) {
      out = n.rect;
      return true;
    }
  return false;
}

}  // namespace ws
