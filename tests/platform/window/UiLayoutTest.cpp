// Where a RectTransform lands inside its parent, and how a canvas scales with the screen.
#include <gtest/gtest.h>

#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Widgets.h"
#include "platform/window/UiLayout.h"
#include "platform/window/UiPointer.h"

namespace ws {
namespace {

TEST(UiLayout, ResolvesAnchorsPivotOffsetsAndScale) {
  const ScreenRect parent{100, 50, 400, 200};
  struct Case {
    const char* what;
    Vector2 amin, amax, pivot, pos, delta, scale;
    ScreenRect want;
  };
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {1, 1}, {250, 130, 100, 40}},
      {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -10}, {100, 40}, {1, 1}, {280, 120, 100, 40}},
      {"bottom-left corner, pivot there", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30}, {1, 1}, {110, 70, 50, 30}},
      {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 30}, {1, 1}, {450, 220, 50, 30}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {1, 1}, {110, 55, 380, 190}},
      {"stretched across, fixed height", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {1, 1}, {100, 210, 400, 40}},
      {"scaled about the pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 40}, {2, 0.5f}, {300, 150, 200, 20}},
  };
  for (const Case& c : cases) {
    ScreenRect r = ResolveRect(parent, c.amin, c.amax, c.pivot, c.pos, c.delta, c.scale);
    EXPECT_FLOAT_EQ(r.x, c.want.x) << c.what;
    EXPECT_FLOAT_EQ(r.y, c.want.y) << c.what;
    EXPECT_FLOAT_EQ(r.width, c.want.width) << c.what;
    EXPECT_FLOAT_EQ(r.height, c.want.height) << c.what;
  }
}

TEST(UiLayout, CanvasScaleFollowsTheReferenceResolution) {
  UiScaler s;  // 1280 x 720, halfway between width and height
  s.expand = false;
  EXPECT_FLOAT_EQ(s.ScaleFor(1280, 720), 1);
  EXPECT_FLOAT_EQ(s.ScaleFor(2560, 1440), 2);
  EXPECT_NEAR(s.ScaleFor(2560, 720), std::sqrt(2.0f), 1e-5f);
  s.matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(s.ScaleFor(640, 1440), 0.5f);
  s.matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(s.ScaleFor(640, 1440), 2);
  // The game's canvases expand: the whole 1280 x 720 canvas stays on a phone held either way.
  s.expand = true;
  EXPECT_FLOAT_EQ(s.ScaleFor(1280, 720), 1);
  EXPECT_FLOAT_EQ(s.ScaleFor(1560, 720), 1);
  EXPECT_FLOAT_EQ(s.ScaleFor(720, 1560), 0.5625f);
  EXPECT_FLOAT_EQ(s.ScaleFor(2560, 1440), 2);
}

TEST(UiLayout, NestedRectsSortedCanvasesAndTheTopmostHit) {
  World w;
  auto canvas = [&](const char* name, int order) -> GameObject& {
    GameObject& c = w.CreateObject(name);
    c.AddComponent<RectTransform>();
    c.AddComponent<Canvas>().sortingOrder = order;
    return c;
  };
  GameObject& top = canvas("Top", 5);
  GameObject& bottom = canvas("Bottom", -1);
  GameObject& panel = w.CreateObject("Panel", &bottom);
  auto& prt = panel.AddComponent<RectTransform>();
  prt.anchorMin = {0, 0};
  prt.anchorMax = {0, 0};
  prt.pivot = {0, 0};
  prt.sizeDelta = {200, 100};
  panel.AddComponent<Image>();
  GameObject& inner = w.CreateObject("Inner", &panel);  // centred in the panel, a plain holder
  inner.AddComponent<RectTransform>().sizeDelta = {50, 50};
  GameObject& cover = w.CreateObject("Cover", &top);
  auto& crt = cover.AddComponent<RectTransform>();
  crt.anchorMin = {0, 0};
  crt.anchorMax = {0, 0};
  crt.pivot = {0, 0};
  crt.anchoredPosition = {150, 0};
  crt.sizeDelta = {100, 100};
  cover.AddComponent<Image>();

  // A 2560 x 1440 screen: every canvas unit is two pixels.
  auto nodes = LayoutUi(w, 2560, 1440);
  ASSERT_EQ(nodes.size(), 5u);
  EXPECT_EQ(nodes[0].object, &bottom);  // sorting order, not creation order
  EXPECT_EQ(nodes[3].object, &top);
  EXPECT_EQ(nodes[2].rect, (ScreenRect{150, 50, 100, 100}));  // inner: centred in the 400 x 200 panel
  EXPECT_EQ(nodes[4].rect, (ScreenRect{300, 0, 200, 200}));
  // The top canvas's cover wins where the two overlap; a plain holder takes no press.
  EXPECT_EQ(UiPointer::HitTest(nodes, {350, 50}), &cover);
  EXPECT_EQ(UiPointer::HitTest(nodes, {175, 75}), &panel);
  EXPECT_EQ(UiPointer::HitTest(nodes, {600, 50}), nullptr);
  cover.SetActive(false);
  EXPECT_EQ(UiPointer::HitTest(LayoutUi(w, 2560, 1440), {350, 50}), &panel);
}

// A slide moves a widget by its transform's local offset, in canvas units.
TEST(UiLayout, TheTransformsLocalOffsetMovesTheWidget) {
  World w;
  GameObject& c = w.CreateObject("Canvas");
  c.AddComponent<RectTransform>();
  c.AddComponent<Canvas>();
  GameObject& panel = w.CreateObject("Panel", &c);
  auto& rt = panel.AddComponent<RectTransform>();
  rt.sizeDelta = {100, 40};
  panel.transform().set_localPosition({-200, 30, 5});
  auto nodes = LayoutUi(w, 2560, 1440);  // two pixels a unit
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[1].rect, (ScreenRect{1280 - 100 - 400, 720 - 40 + 60, 200, 80}));
}

struct Probe : Behaviour {
  std::vector<std::string> heard;
  void OnPointerEnter(const PointerEventData&) override { heard.push_back("enter"); }
  void OnPointerExit(const PointerEventData&) override { heard.push_back("exit"); }
};

// Off the interface the hover reaches the collider under the pointer, and leaves it again.
TEST(UiPointer, HoverOffTheInterfaceReachesTheSceneObjectUnderThePointer) {
  World w;
  GameObject& eye = w.CreateObject("Main Camera");
  eye.set_tag("MainCamera");
  eye.AddComponent<Camera>();
  GameObject& crate = w.CreateObject("Crate");
  crate.transform().set_position({0, 0, 5});
  crate.AddComponent<Collider>(ColliderShape::Box);
  auto& probe = crate.AddComponent<Probe>();
  const float cx = static_cast<float>(w.app().screenWidth) / 2, cy = static_cast<float>(w.app().screenHeight) / 2;
  UiPointer pointer;
  pointer.Hover(w, {cx, cy}, w.app().screenWidth, w.app().screenHeight);
  pointer.Hover(w, {cx + 1, cy}, w.app().screenWidth, w.app().screenHeight);  // still over it
  EXPECT_EQ(probe.heard, (std::vector<std::string>{"enter"}));
  pointer.Hover(w, {5, 5}, w.app().screenWidth, w.app().screenHeight);
  EXPECT_EQ(probe.heard, (std::vector<std::string>{"enter", "exit"}));
}

}  // namespace
}  // namespace ws
