// The interface's layout on the 1280 x 720 reference screen, done once a scene is built: each
// panel's title at its top and its other widgets in a centred grid, captions and figures
// inside their buttons, and the level's controls and read-outs at the screen's edges.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "scenes/LayoutContent.h"
#include "scenes/LoadingPanel.h"
#include "scenes/SceneLooks.h"

namespace ws::scene_ui {

namespace {

struct Spot {
  Vector2 anchor, position, size;
};

// Widgets with a fixed place, by parent and name: thumbs reach the corners on a phone.
const std::map<std::pair<std::string, std::string>, Spot>& FixedSpots() {
  static const std::map<std::pair<std::string, std::string>, Spot> spots = {
      // The house ads: a banner strip along the foot of the screen, a full-screen picture.
      {{"HouseBanner", "Banner"}, {{0.5f, 0}, {0, 64}, {720, 80}}},
      {{"Banner", "Icon"}, {{0, 0.5f}, {44, 0}, {64, 64}}},
      {{"Banner", "Name"}, {{0.5f, 0.5f}, {0, 0}, {440, 44}}},
      {{"Banner", "Ad"}, {{1, 1}, {-90, -14}, {60, 24}}},
      {{"Banner", "Close"}, {{1, 1}, {-26, -26}, {48, 48}}},
      {{"HouseAd", "Picture"}, {{0.5f, 0.5f}, {0, 0}, {1280, 720}}},
      {{"Picture", "Close"}, {{1, 1}, {-50, -50}, {80, 80}}},
      {{"Picture", "Privacy"}, {{0, 0}, {120, 40}, {200, 56}}},
      {{"Picture", "Timer"}, {{0, 1}, {50, -50}, {80, 80}}},
      {{"GamePlayCanvas", "FireButton"}, {{1, 0}, {-140, 150}, {190, 190}}},
      {{"GamePlayCanvas", "JoyStick"}, {{0, 0}, {180, 180}, {260, 260}}},
      {{"GamePlayCanvas", "WeaponSwitchButton"}, {{1, 0}, {-340, 80}, {160, 64}}},
      {{"GamePlayCanvas", "JumpButton"}, {{1, 0}, {-340, 160}, {160, 64}}},
      {{"GamePlayCanvas", "CrouchButton"}, {{1, 0}, {-340, 240}, {160, 64}}},
      {{"GamePlayCanvas", "ZoomButton"}, {{1, 0}, {-140, 320}, {160, 64}}},
      {{"GamePlayCanvas", "PauseButton"}, {{1, 1}, {-90, -46}, {150, 60}}},
      {{"GamePlayCanvas", "AutoShootButton"}, {{1, 1}, {-260, -46}, {170, 60}}},
      {{"ZoomButton", "ZoomSlider"}, {{0, 0.5f}, {-64, 0}, {96, 96}}},
      {{"ZoomSlider", "Knob"}, {{0.5f, 0.5f}, {0, 0}, {26, 26}}},
      {{"JoyStick", "Knob"}, {{0.5f, 0.5f}, {0, 0}, {110, 110}}},
      {{"GamePLayUiCanvas", "HealthBar"}, {{0, 1}, {190, -36}, {320, 26}}},
      {{"GamePLayUiCanvas", "HealthValue"}, {{0, 1}, {190, -72}, {320, 36}}},
      {{"GamePLayUiCanvas", "KillCount"}, {{0.5f, 1}, {0, -36}, {360, 40}}},
      {{"GamePLayUiCanvas", "HeadShotCount"}, {{0.5f, 1}, {0, -76}, {360, 36}}},
      {{"GamePLayUiCanvas", "TimeRemain"}, {{0.5f, 1}, {0, -116}, {360, 36}}},
      {{"GamePLayUiCanvas", "ClipIcons"}, {{0, 1}, {190, -122}, {320, 48}}},
      {{"GamePLayUiCanvas", "CrossHair"}, {{0.5f, 0.5f}, {0, 0}, {48, 48}}},
      {{"GamePLayUiCanvas", "HurtFlash"}, {{0.5f, 0.5f}, {0, 0}, {1280, 720}}},
      {{"InGamePanel", "AirStrikeButton"}, {{0, 0.5f}, {100, 70}, {170, 96}}},
      {{"InGamePanel", "MedicKitButton"}, {{0, 0.5f}, {100, -50}, {170, 96}}},
      // The tutorials' hints stand between the crosshair and the read-outs at the top.
      {{"JoyStickPanel", "Text"}, {{0.5f, 0}, {0, 470}, {800, 64}}},
      {{"FirePanel", "Text"}, {{0.5f, 0}, {0, 470}, {800, 64}}},
      {{"TutSecondLevel", "Text"}, {{0.5f, 0}, {0, 470}, {800, 64}}},
      {{"LoadingPanel", "Dots"}, {{0.5f, 0}, {0, 230}, {420, 44}}},
      {{"LoadingPanel", "Percentage"}, {{0.5f, 0}, {0, 180}, {420, 44}}},
      {{"LoadingPanel", "BarBackground"}, {{0.5f, 0}, {0, 130}, {820, 26}}},
      {{"LoadingPanel", "Bar"}, {{0.5f, 0}, {0, 130}, {820, 26}}},
      {{"LoadingPanel", "Wheel"}, {{1, 0}, {-90, 90}, {80, 80}}},
      // The rate-or-more-games picture at its button's left end, clear of the caption.
      {{"RateOrMore", "Icon"}, {{0, 0.5f}, {34, 0}, {44, 44}}},
      {{"LevelSelection", "Stars"}, {{1, 1}, {-150, -50}, {240, 44}}},
      {{"LevelSelection", "LockedNotice"}, {{0.5f, 1}, {0, -24}, {400, 40}}},
      // The shop's weapon turns on its stand behind the panel: a drag beside the panel's
      // column of buttons turns it further.
      {{"WeaponSelection", "TurnArea"}, {{1, 0.5f}, {-200, 0}, {300, 420}}},
  };
  return spots;
}

// Colours of the read-outs that are not plain panels, buttons and text.
const std::map<std::string, Color>& NamedColors() {
  static const std::map<std::string, Color> colors = {
      {"HealthBar", {0.3f, 0.06f, 0.06f, 0.85f}}, {"Foreground", {0.25f, 0.8f, 0.3f, 1}},
      {"BarBackground", {0.2f, 0.22f, 0.26f, 1}}, {"Bar", {0.3f, 0.75f, 0.35f, 1}},
      {"Knob", {0.9f, 0.9f, 0.92f, 0.8f}}, {"ZoomSlider", {1, 1, 1, 0.35f}},
      {"Frame", {0.13f, 0.16f, 0.22f, 1}}, {"Wheel", {0.9f, 0.9f, 0.92f, 0.8f}},
  };
  return colors;
}

// Bands of a panel for the groups that share it with others (a store's header, tabs, pages).
bool Band(const std::string& name, Vector2& lo, Vector2& hi) {
  auto ends = [&](const char* tail) {
    std::string t = tail;
    return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
  };
  if (name == "Header") lo = {0, 0.84f}, hi = {1, 0.97f};
  else if (name == "Tabs") lo = {0, 0.72f}, hi = {1, 0.84f};
  else if (ends("Page")) lo = {0, 0.14f}, hi = {1, 0.72f};
  else return false;
  return true;
}

bool IsWidget(const GameObject& o) {
  return o.GetComponent<Image>() || o.GetComponent<Text>() || o.GetComponent<Button>() ||
         o.GetComponent<Slider>() || o.GetComponent<RawImage>();
}

// "Locked7" takes the place of "Level7": only one of the two shows at a time.
std::string SlotName(const std::string& name) {
  if (name.rfind("Locked", 0) == 0 && name.size() > 6 && std::isdigit(static_cast<unsigned char>(name[6])))
    return "Level" + name.substr(6);
  return name;
}

void LayOut(GameObject& o, bool strip);

bool IsLevelTile(const GameObject& o) {
  using scene_looks::NumberedAs;
  return o.GetComponent<Button>() && (NumberedAs(o.name, "Level") || NumberedAs(o.name, "Locked"));
}

// The level selection's tiles: six to a row from the top, clear of the house banner. An open
// tile shows its number over its row of stars, a locked one its number beside the padlock
// its plate draws.
void LayOutLevelTiles(const std::vector<GameObject*>& tiles) {
  constexpr int kColumns = 6;
  constexpr Vector2 kTile{150, 92};
  constexpr float kGap = 14, kTop = 84;
  for (GameObject* t : tiles) {
    const int k = std::stoi(SlotName(t->name).substr(5)) - 1;
    const float col = static_cast<float>(k % kColumns), row = static_cast<float>(k / kColumns);
    const float x = (col - (kColumns - 1) / 2.0f) * (kTile.x + kGap);
    Place(*t, {0.5f, 1}, {x, -(kTop + row * (kTile.y + kGap) + kTile.y / 2)}, kTile);
    const bool locked = t->name.rfind("Locked", 0) == 0;
    if (GameObject* caption = t->FindChild("Text")) {
      auto* r = caption->GetComponent<RectTransform>();
      Stretch(*r);
      r->anchorMin = locked ? Vector2{0.4f, 0} : Vector2{0, 0.36f};
      caption->GetComponent<Text>()->fontSize = 36;
    }
    for (int s = 1; s <= 3; ++s)
      if (GameObject* star = t->FindChild("Star" + std::to_string(s)))
        Place(*star, {0.5f, 0}, {static_cast<float>(s - 2) * 30, 22}, {28, 28});
  }
}

void LayOutButton(GameObject& b) {
  std::vector<GameObject*> texts, pictures;
  GameObject* caption = nullptr;
  for (size_t i = 0; i < b.childCount(); ++i) {
    GameObject* c = b.child(i);
    if (!c || !c->GetComponent<RectTransform>()) continue;
    if (c->GetComponent<Text>() && c->name == "Text") caption = c;
    else if (c->GetComponent<Text>()) texts.push_back(c);
    else if (c->GetComponent<Image>()) pictures.push_back(c);
  }
  auto* rect = b.GetComponent<RectTransform>();
  const bool tall = !texts.empty() && rect->sizeDelta.y < 90;
  if (tall) rect->sizeDelta.y = 110;  // room for a figure under the caption
  if (caption) {
    auto* r = caption->GetComponent<RectTransform>();
    Stretch(*r);
    if (!texts.empty()) r->anchorMin = {0, 0.5f};
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    auto* r = texts[i]->GetComponent<RectTransform>();
    Stretch(*r);
    const float w = 1.0f / static_cast<float>(texts.size());
    r->anchorMin = {w * static_cast<float>(i), 0};
    r->anchorMax = {w * static_cast<float>(i + 1), caption ? 0.5f : 1};
    texts[i]->GetComponent<Text>()->fontSize = 22;
  }
  for (GameObject* p : pictures) {
    if (auto fixed = FixedSpots().find({b.name, p->name}); fixed != FixedSpots().end()) {
      Place(*p, fixed->second.anchor, fixed->second.position, fixed->second.size);
      LayOut(*p, false);
    } else if (p->name == "Box") {
      Stretch(*p->GetComponent<RectTransform>());  // a crate's picture is the whole crate
    } else if (p->name == "Highlight") {
      auto* r = p->GetComponent<RectTransform>();
      Stretch(*r);
      r->anchorMax = {1, 0.25f};
      p->GetComponent<Image>()->color = {1.0f, 0.8f, 0.2f, 1};
      p->GetComponent<Image>()->flat = true;  // the chosen tab's underline
    } else {
      LayOut(*p, false);
    }
  }
}

void LayOut(GameObject& o, bool strip) {
  if (auto* img = o.GetComponent<Image>()) {
    auto c = NamedColors().find(o.name);
    // The read-outs of the palette are plain colours by design (bars, frames, the stick).
    if (c != NamedColors().end() && img->color == Color{}) {
      img->color = c->second;
      img->flat = true;
    }
  }
  if (o.name == "ClipIcons") {
    // A row of bullets; the spent one lies over the last.
    for (size_t k = 0; k < o.childCount(); ++k)
      if (GameObject* icon = o.child(k)) {
        Place(*icon, {0, 0.5f}, {14 + 28 * static_cast<float>(std::min(k, size_t{5})), 0}, {20, 40});
        if (auto* img = icon->GetComponent<Image>()) img->color = {0.95f, 0.75f, 0.25f, 1};
      }
    return;
  }
  if (o.GetComponent<Button>()) {
    LayOutButton(o);
    return;
  }
  if (IsWidget(o)) {
    // A bar's foreground fills the bar; other parts keep their place.
    for (size_t i = 0; i < o.childCount(); ++i)
      if (GameObject* c = o.child(i); c && c->name == "Foreground")
        if (auto* r = c->GetComponent<RectTransform>()) Stretch(*r);
    for (size_t i = 0; i < o.childCount(); ++i)
      if (GameObject* c = o.child(i)) LayOut(*c, false);
    return;
  }

  std::vector<GameObject*> grid, tiles;
  std::vector<std::string> slots;
  GameObject* title = nullptr;
  bool sheet = false;   // a panel of its own; without one the widgets float over the game
  bool banded = false;  // shared out in bands: the panel's own buttons go along its foot
  for (size_t i = 0; i < o.childCount(); ++i) {
    GameObject* c = o.child(i);
    if (!c || !c->GetComponent<RectTransform>()) continue;
    auto fixed = FixedSpots().find({o.name, c->name});
    if (fixed != FixedSpots().end()) {
      Place(*c, fixed->second.anchor, fixed->second.position, fixed->second.size);
    } else if (!IsWidget(*c)) {
      auto* r = c->GetComponent<RectTransform>();
      Vector2 lo, hi;
      if (Band(c->name, lo, hi)) {
        Stretch(*r);
        r->anchorMin = lo;
        r->anchorMax = hi;
        LayOut(*c, true);
        banded = true;
        continue;
      }
    } else if (c->name == "Background" || c->name == "Frame") {
      Stretch(*c->GetComponent<RectTransform>());
      sheet = true;
    } else if (c->name == "Title" && c->GetComponent<Text>()) {
      title = c;
    } else if (IsLevelTile(*c)) {
      tiles.push_back(c);
    } else {
      const std::string slot = SlotName(c->name);
      if (std::find(slots.begin(), slots.end(), slot) == slots.end()) slots.push_back(slot);
      grid.push_back(c);
    }
    LayOut(*c, false);
  }
  LayOutLevelTiles(tiles);
  if (grid.empty() && !title) return;

  // One cell size for the panel: the largest of its widgets, narrowed to fit the screen.
  Vector2 cell{0, 0};
  for (GameObject* g : grid) {
    auto* r = g->GetComponent<RectTransform>();
    if (g->GetComponent<Slider>()) r->sizeDelta = {420, 36};
    // A widget made as a bare element still covers its parent: give it a button's size.
    if (r->anchorMin != r->anchorMax) {
      Place(*g, {0.5f, 0.5f}, {0, 0}, {260, 64});
      if (g->GetComponent<Button>()) LayOutButton(*g);
    }
    cell.x = std::max(cell.x, r->sizeDelta.x);
    cell.y = std::max(cell.y, r->sizeDelta.y);
  }
  constexpr float kGap = 14;
  const size_t n = slots.size();
  size_t rows = 1, cols = std::max<size_t>(n, 1);
  const float title_room = title ? 110 : 0;
  float top = title ? 120 : 50;
  if (banded) strip = true;
  if (!strip && n > 0) {
    // The foot of the screen is the house banner's (its strip reaches 104 units up).
    constexpr float kBannerRoom = 116;
    const auto fit = static_cast<size_t>((kReferenceSize.y - top - kBannerRoom + kGap) / (cell.y + kGap));
    rows = std::max<size_t>(1, std::min(n, fit));
    cols = (n + rows - 1) / rows;
    rows = (n + cols - 1) / cols;
  }
  // Over the game, a dialog's title and buttons sit together in the middle of the screen.
  if (!sheet && !strip) {
    const float block = title_room + static_cast<float>(rows) * (cell.y + kGap);
    top = std::max(50.0f, (kReferenceSize.y - block) / 2 + title_room);
  }
  if (title) {
    Text* t = title->GetComponent<Text>();
    const bool long_text = t->text.size() > 32;
    Place(*title, {0.5f, 1}, {0, -(top - 60)}, {1200, long_text ? 48.0f : 64.0f});
    t->fontSize = long_text ? 28 : 40;
  }
  if (grid.empty()) return;

  const float width = std::min(cell.x, (kReferenceSize.x - 40) / static_cast<float>(cols) - kGap);
  for (GameObject* g : grid) {
    const size_t k = static_cast<size_t>(std::find(slots.begin(), slots.end(), SlotName(g->name)) - slots.begin());
    const size_t col = k / rows, row = k % rows;
    const float x = (static_cast<float>(col) - static_cast<float>(cols - 1) / 2) * (width + kGap);
    auto* r = g->GetComponent<RectTransform>();
    if (strip) {
      Place(*g, {0.5f, banded ? 0.07f : 0.5f}, {x, 0}, {width, r->sizeDelta.y});
    } else {
      const float y = -(top + static_cast<float>(row) * (cell.y + kGap) + cell.y / 2);
      Place(*g, {0.5f, 1}, {x, y}, {width, r->sizeDelta.y});
    }
  }
}

}  // namespace

// A panel's own pop-ups (a child panel with its own sheet: the share prompt of the won screen)
// are drawn over the panel's other widgets, whatever was added to the panel after them.
bool IsPopUp(const GameObject& o) {
  if (o.name == "Background" || o.GetComponent<Button>()) return false;
  const GameObject* sheet = o.FindChild("Background");
  return sheet && sheet->GetComponent<Image>();
}

void PopUpsOnTop(GameObject& o) {
  std::vector<GameObject*> popups;
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* c = o.child(i)) {
      PopUpsOnTop(*c);
      if (IsPopUp(*c)) popups.push_back(c);
    }
  for (GameObject* p : popups) p->transform().SetParent(&o.transform(), false);  // to the end, in order
}

void LayOutPanels(World& world) {
  for (GameObject* root : world.Roots())
    if (root && root->GetComponent<RectTransform>()) {
      PopUpsOnTop(*root);
      LayOut(*root, false);
    }
}

void ApplyLayout(World& world, const std::string& scene) {
  const LayoutContent& layout = world.service<LayoutContentSource>().Get(world.log());
  for (const WidgetLook& look : layout.Scene(scene)) {
    GameObject* o = world.Find(look.widget);
    auto* rect = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
      world.log().Warning(fmt::format("{}: scenes.{}.{}: the scene has no such widget", layout.file, scene, look.widget));
      continue;
    }
    if (look.anchor_min) rect->anchorMin = *look.anchor_min;
    if (look.anchor_max) rect->anchorMax = *look.anchor_max;
    if (look.pivot) rect->pivot = *look.pivot;
    if (look.position) rect->anchoredPosition = *look.position;
    if (look.size) rect->sizeDelta = *look.size;
    auto* image = o->GetComponent<Image>();
    if (look.picture && image) image->sprite = scene_looks::UiPicture(world, *look.picture);
    if (look.flat && image) image->flat = *look.flat;
    Text* text = o->GetComponent<Text>();
    if (!text)
      if (GameObject* caption = o->FindChild("Text")) text = caption->GetComponent<Text>();
    if (look.color) {
      if (image) image->color = *look.color;
      else if (text) text->color = *look.color;
    }
    if (text) {
      if (look.font_size) text->fontSize = *look.font_size;
      if (look.align) text->align = *look.align;
      if (look.valign) text->valign = *look.valign;
      if (look.wrap) text->wrap = *look.wrap;
    }
  }
}


}  // namespace ws::scene_ui
