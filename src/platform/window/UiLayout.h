#pragma once
// Where every widget of the active canvases lands on the screen. Canvases are laid out in
// their sorting order (ties in hierarchy order), each as the whole screen scaled from a
// reference resolution, or, in world space, as its rect in the world seen through the main
// camera. A canvas inside another is drawn with it unless it overrides sorting: then it is
// drawn by its own order (laid out in its parent's rect all the same). A RectTransform is resolved in its parent's rect (anchors, pivot,
// sizeDelta, anchoredPosition, and the transform's local scale about the pivot). An object
// without a RectTransform takes its parent's rect. The list is in drawing order: parents
// before children, earlier siblings before later ones, so the last hit is the topmost.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace ws {

class World;
class Text;

// Pixels with (0, 0) at the bottom left of the screen, as the input and the camera use.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct UiScaler {
  Vector2 referenceResolution{1280, 720};
  // Expand: the scale that keeps the whole reference canvas on the screen (the smaller of
  // the width's and the height's), so a layout made for 1280 x 720 stays whole on a phone held
  // either way; the canvas grows along the screen's longer side. Else the blend below.
  bool expand = true;
  float matchWidthOrHeight = 0.5f;  // 0: scale with the width, 1: with the height
  // Screen pixels per canvas unit for a screen of this size.
  float ScaleFor(float screen_width, float screen_height) const;
};

struct UiNode {
  GameObject* object = nullptr;
  ScreenRect rect;
  float scale = 1;  // pixels per canvas unit (font sizes scale by it)
  int depth = 0;    // nesting below the canvas object
};

// Resolves a child rect inside its parent's (both in the same units).
ScreenRect ResolveRect(const ScreenRect& parent, Vector2 anchor_min, Vector2 anchor_max, Vector2 pivot,
                       Vector2 anchored_position, Vector2 size_delta, Vector2 scale = {1, 1});

// The width a text is wrapped at in `rect` (0: one line), as the window draws it and the
// screen audit measures it.
int TextWrapWidth(const Text& text, const ScreenRect& rect);
// Where a drawn text of `width` x `height` pixels lands in `rect` by its alignment, on whole
// pixels; a text larger than its rect overflows on the side(s) away from where it is aligned.
ScreenRect AlignText(const Text& text, const ScreenRect& rect, float width, float height);

std::vector<UiNode> LayoutUi(World& world, int screen_width, int screen_height, const UiScaler& scaler = {});

// The rect of one object as the layout resolves it; false when it is not on an active canvas.
bool FindUiRect(World& world, const GameObject& object, int screen_width, int screen_height, ScreenRect& out,
                const UiScaler& scaler = {});

}  // namespace ws
