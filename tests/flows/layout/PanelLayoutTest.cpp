// Every scene's interface laid out on the 1280 x 720 screen: each widget on the screen, big
// enough to read or press, and no two widgets of one panel on top of each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/GameManager.h"
#include "platform/World.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Widgets.h"
#include "scenes/LoadingPanel.h"
#include "scenes/Scenes.h"

namespace ws::test {
namespace {

struct Rect {
  float x0, y0, x1, y1;
  bool Overlaps(const Rect& o) const { return x0 < o.x1 - 0.5f && o.x0 < x1 - 0.5f && y0 < o.y1 - 0.5f && o.y0 < y1 - 0.5f; }
};

// The rectangle as a window places it: anchors inside the parent's rectangle, then the pivot
// moved by the anchored position, then the size.
Rect Place(const RectTransform& r, const Rect& parent) {
  const float w = parent.x1 - parent.x0, h = parent.y1 - parent.y0;
  const float ax0 = parent.x0 + r.anchorMin.x * w, ay0 = parent.y0 + r.anchorMin.y * h;
  const float ax1 = parent.x0 + r.anchorMax.x * w, ay1 = parent.y0 + r.anchorMax.y * h;
  const float sw = ax1 - ax0 + r.sizeDelta.x, sh = ay1 - ay0 + r.sizeDelta.y;
  const float px = ax0 + (ax1 - ax0) * r.pivot.x + r.anchoredPosition.x;
  const float py = ay0 + (ay1 - ay0) * r.pivot.y + r.anchoredPosition.y;
  return {px - sw * r.pivot.x, py - sh * r.pivot.y, px + sw * (1 - r.pivot.x), py + sh * (1 - r.pivot.y)};
}

bool IsWidget(const GameObject& o) {
  return o.GetComponent<Image>() || o.GetComponent<Text>() || o.GetComponent<Button>() || o.GetComponent<Slider>();
}

// Pictures meant to lie under or over others: a panel's sheet, a bar over its back, a
// locked level's button in place of the open one.
bool Overlay(const std::string& a, const std::string& b) {
  for (const std::string& n : {a, b})
    if (n == "Background" || n == "Frame" || n == "Highlight" || n == "Foreground") return true;
  if ((a == "Bar" && b == "BarBackground") || (a == "BarBackground" && b == "Bar")) return true;
  auto number = [](const std::string& n, const char* prefix) {
    std::string p = prefix;
    return n.rfind(p, 0) == 0 ? n.substr(p.size()) : std::string("-");
  };
  return number(a, "Level") == number(b, "Locked") || number(a, "Locked") == number(b, "Level");
}

void Check(GameObject& o, const Rect& parent, const std::string& path, std::vector<std::string>& faults) {
  auto* rt = o.GetComponent<RectTransform>();
  Rect self = rt ? Place(*rt, parent) : parent;
  if (rt && IsWidget(o)) {
    if (self.x0 < -0.5f || self.y0 < -0.5f || self.x1 > 1280.5f || self.y1 > 720.5f)
      faults.push_back(path + ": off the screen");
    if (self.x1 - self.x0 < 16 || self.y1 - self.y0 < 16) faults.push_back(path + ": too small to see");
    if (auto* t = o.GetComponent<Text>(); t && !t->text.empty() && self.y1 - self.y0 < t->fontSize)
      faults.push_back(path + ": lower than its text");
  }
  std::vector<std::pair<GameObject*, Rect>> widgets;
  for (size_t i = 0; i < o.childCount(); ++i) {
    GameObject* c = o.child(i);
    if (!c) continue;
    Check(*c, self, path + "/" + c->name, faults);
    // What a button holds (its caption, icon, figures) stays on the button; the zoom dial
    // reaches out beside its button by design.
    if (auto* cr = c->GetComponent<RectTransform>();
        cr && IsWidget(*c) && c->name != "ZoomSlider" && o.GetComponent<Button>() && c->activeSelf()) {
      const Rect in = Place(*cr, self);
      if (in.x0 < self.x0 - 2 || in.y0 < self.y0 - 2 || in.x1 > self.x1 + 2 || in.y1 > self.y1 + 2)
        faults.push_back(path + "/" + c->name + ": sticks out of its button");
    }
    if (auto* cr = c->GetComponent<RectTransform>(); cr && IsWidget(*c) && !o.GetComponent<Button>())
      widgets.emplace_back(c, Place(*cr, self));
  }
  for (size_t i = 0; i < widgets.size(); ++i)
    for (size_t j = i + 1; j < widgets.size(); ++j)
      if (widgets[i].second.Overlaps(widgets[j].second) && !Overlay(widgets[i].first->name, widgets[j].first->name))
        faults.push_back(path + ": " + widgets[i].first->name + " covers " + widgets[j].first->name);
}

TEST(PanelLayout, EveryScenesWidgetsAreOnTheScreenAndApart) {
  for (const char* scene : {"first", "main_menu", "1"}) {
    World world;
    RegisterScenes(world);
    GameManager::level_no = 3;
    world.LoadSceneNow(scene);
    std::vector<std::string> faults;
    for (GameObject* root : world.Roots())
      if (root->GetComponent<RectTransform>()) Check(*root, {0, 0, 1280, 720}, root->name, faults);
    EXPECT_TRUE(faults.empty()) << scene << ": " << faults.size() << " faults, first: " << faults.front()
                                << (faults.size() > 1 ? "; " + faults[1] : "");
    for (auto& f : faults) ADD_FAILURE() << scene << ": " << f;
  }
}

TEST(PanelLayout, ButtonsReadAndPanelsStandOut) {
  World world;
  RegisterScenes(world);
  world.LoadSceneNow("main_menu");
  GameObject* play = world.Find("Canvas/MainMenu/Play");
  ASSERT_NE(play, nullptr);
  // What an image shows at its middle: its colour, times its picture's pixel there.
  auto seen = [](const Image& img) {
    Color c = img.color;
    if (img.sprite && img.sprite->texture) {
      const Rgba p = SpritePixel(*img.sprite, img.sprite->width / 2, img.sprite->height / 2);
      c = {c.r * p.r / 255.0f, c.g * p.g / 255.0f, c.b * p.b / 255.0f, c.a * p.a / 255.0f};
    }
    return c;
  };
  const Color button = seen(*play->GetComponent<Image>());
  const Color caption = play->FindChild("Text")->GetComponent<Text>()->color;
  const Color sheet = seen(*world.Find("Canvas/MainMenu/Background")->GetComponent<Image>());
  auto light = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
  EXPECT_GT(light(caption) - light(button), 0.45f) << "light captions on the buttons";
  EXPECT_GT(light(button) - light(sheet), 0.2f) << "buttons stand out of the panel";
  EXPECT_GT(sheet.a, 0.9f) << "the panel hides the game behind it";
}

}  // namespace
}  // namespace ws::test
