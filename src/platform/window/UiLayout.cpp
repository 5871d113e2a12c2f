#include "platform/window/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/physics/Camera.h"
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

// The nodes of one canvas that draws by its own order: a root canvas, or a nested one that
// overrides sorting.
struct Layer {
  int order = 0;
  std::vector<UiNode> nodes;
};

bool OwnLayer(const GameObject& o) {
  auto* c = o.GetComponent<Canvas>();
  return c && c->enabled() && c->overrideSorting;
}

// `layer` is an index: the list grows as nested canvases are met.
void Walk(GameObject& o, const ScreenRect& parent, float scale, int depth, size_t layer, std::vector<Layer>& layers) {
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
  if (OwnLayer(o)) {
    // Laid out in its parent's rect as any widget, drawn by its own order.
    layers.push_back(Layer{o.GetComponent<Canvas>()->sortingOrder, {}});
    layer = layers.size() - 1;
  }
  layers[layer].nodes.push_back(UiNode{&o, r, scale, depth});
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* c = o.child(i)) Walk(*c, r, scale, depth + 1, layer, layers);
}

bool UnderCanvas(const GameObject& o) {
  for (GameObject* p = o.parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return true;
  return false;
}

void FindCanvases(GameObject& o, std::vector<Canvas*>& out) {
  if (!o.activeInHierarchy() || o.destroyed()) return;
  if (auto* c = o.GetComponent<Canvas>(); c && c->enabled() && !UnderCanvas(o)) {
    out.push_back(c);
    return;  // a canvas inside a canvas is laid out with its parent
  }
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* c = o.child(i)) FindCanvases(*c, out);
}

// A world-space canvas on the screen: its rect (its RectTransform's size in world units
// about its pivot, turned and scaled with its object) seen through the main camera, as the
// box around its four corners. False when no camera sees it whole (a corner behind the near
// plane) or it has no size.
bool WorldRect(World& world, const Canvas& canvas, int sw, int sh, ScreenRect& out, float& scale) {
  const GameObject& o = canvas.gameObject();
  auto* rt = o.GetComponent<RectTransform>();
  Camera* cam = Camera::main(world);
  if (!rt || !cam || rt->sizeDelta.x <= 0 || rt->sizeDelta.y <= 0) return false;
  const Transform& t = o.transform();
  const Vector3 s = t.lossyScale();
  const Vector3 right = t.right() * (rt->sizeDelta.x * s.x), up = t.up() * (rt->sizeDelta.y * s.y);
  const Vector3 origin = t.position() - right * rt->pivot.x - up * rt->pivot.y;
  const float kx = static_cast<float>(sw) / static_cast<float>(std::max(cam->pixelWidth(), 1));
  const float ky = static_cast<float>(sh) / static_cast<float>(std::max(cam->pixelHeight(), 1));
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Vector3 corner : {origin, origin + right, origin + up, origin + right + up}) {
    const Vector3 p = cam->WorldToScreenPoint(corner);
    if (p.z <= cam->nearClipPlane) return false;
    x0 = std::min(x0, p.x * kx), x1 = std::max(x1, p.x * kx);
    y0 = std::min(y0, p.y * ky), y1 = std::max(y1, p.y * ky);
  }
  out = {x0, y0, x1 - x0, y1 - y0};
  scale = out.width / rt->sizeDelta.x;
  return true;
}

}  // namespace

std::vector<UiNode> LayoutUi(World& world, int sw, int sh, const UiScaler& scaler) {
  std::vector<Canvas*> canvases;
  for (GameObject* root : world.Roots())
    if (root) FindCanvases(*root, canvases);
  const float screen_scale = scaler.ScaleFor(static_cast<float>(sw), static_cast<float>(sh));
  const ScreenRect screen{0, 0, static_cast<float>(sw), static_cast<float>(sh)};
  std::vector<Layer> layers;
  for (Canvas* canvas : canvases) {
    GameObject& o = canvas->gameObject();
    // A screen canvas covers the screen, whatever its RectTransform says; a world-space one
    // stands where the camera sees it.
    ScreenRect rect = screen;
    float scale = screen_scale;
    if (canvas->renderMode == RenderMode::WorldSpace && !WorldRect(world, *canvas, sw, sh, rect, scale)) continue;
    layers.push_back(Layer{canvas->sortingOrder, {UiNode{&o, rect, scale, 0}}});
    const size_t own = layers.size() - 1;
    for (size_t i = 0; i < o.childCount(); ++i)
      if (GameObject* c = o.child(i)) Walk(*c, rect, scale, 1, own, layers);
  }
  // By sorting order; ties keep hierarchy order (a nested canvas after the one it is in).
  std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
  std::vector<UiNode> nodes;
  for (Layer& l : layers) nodes.insert(nodes.end(), l.nodes.begin(), l.nodes.end());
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
