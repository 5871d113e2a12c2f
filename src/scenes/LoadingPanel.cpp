/*
 * Builds the widgets that scenes are put together from, and the loading panel made out of them.
 * Each widget starts as an Element stretched over its parent; labels, buttons and ordinary
 * pictures then swap that rectangle for a centred default size, which a later Place call can
 * replace. Builders such as MakeButton return the component they added, so the caller goes on to
 * wire clicks and fields on it. No state is kept here between calls.
 */
#include "scenes/LoadingPanel.h"

#include <algorithm>

#include "localization/LanguageFile.h"
#include "localization/Langauge_Changer_UI_Text.h"
#include "localization/Language_Changer_Manager.h"
#include "hud/show_values.h"
#include "platform/physics/Camera.h"
#include "scene/Rotate.h"
#include "scenes/SceneAudio.h"
#include "startup/GameManager1.h"
#include "startup/LogController.h"
#include "startup/loading_text.h"

namespace ws {

namespace scene_ui {

// Sizes are in pixels of the 1280 x 720 screen the interface is laid out for.
GameObject& Element(World& world, std::string name, GameObject* parent) {
  GameObject& o = world.CreateObject(std::move(name), parent);
  // A bare element is a panel or a group: it covers its parent until laid out otherwise.
  Stretch(o.AddComponent<RectTransform>());
  return o;
}

Text& Label(World& world, std::string name, GameObject* parent, std::string text) {
  Text& t = ValueLabel(world, std::move(name), parent, std::move(text));
  // Tests the label's own copy, since the parameter was already moved from in the call above.
  if (!t.text.empty()) t.gameObject().AddComponent<Langauge_Changer_UI_Text>();  // nothing to translate
  return t;
}

Text& ValueLabel(World& world, std::string name, GameObject* parent, std::string text) {
  GameObject& o = Element(world, std::move(name), parent);
  auto& rect = *o.GetComponent<RectTransform>();
  // With both anchors on one point, sizeDelta is the label's full size; under Element's stretched
  // anchors it would be added to the parent's size.
  rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
  auto& t = o.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = 26;
  // Wide enough for its text in the interface's font (about half an em a character).
  const float wide = static_cast<float>(t.text.size()) * static_cast<float>(t.fontSize) * 0.55f + 24;
  // At size 26 each byte counts 14.3 pixels: 27 bytes give 410.1 and are raised to 420, 28 give
  // 424.4, and 83 or more stop at 1200. The width comes from the initial text only, so a value
  // written later does not widen the label.
  rect.sizeDelta = {std::clamp(wide, 420.0f, 1200.0f), 44};
  t.color = kTextColor;
  return t;
}

Image& Picture(World& world, std::string name, GameObject* parent, float fill) {
  // Must be read before the name is moved into Element. The name alone decides: a "Background"
  // keeps the stretched rectangle and gets the panel colour.
  const bool backdrop = name == "Background";
  GameObject& o = Element(world, std::move(name), parent);
  auto& rect = *o.GetComponent<RectTransform>();
  if (!backdrop) {
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.sizeDelta = {100, 100};
  }
  auto& img = o.AddComponent<Image>();
  if (backdrop) img.color = kPanelColor;  // a dark sheet: light text and blue buttons read on it
  img.set_fillAmount(fill);
  return img;
}

Button& MakeButton(World& world, std::string name, GameObject* parent, std::string caption, Caption kind) {
  GameObject& o = Element(world, std::move(name), parent);
  auto& rect = *o.GetComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
  rect.sizeDelta = {260, 64};
  o.AddComponent<Image>().color = kButtonColor;
  // Either way the caption is a child named "Text", which LevelSelection looks up by that name.
  Text& text = kind == Caption::Fixed ? Label(world, "Text", &o, std::move(caption))
                                      : ValueLabel(world, "Text", &o, std::move(caption));
  // Replaces the centred size ValueLabel gave the caption, so it follows the button when a layout
  // resizes it.
  Stretch(*text.gameObject().GetComponent<RectTransform>());
  return o.AddComponent<Button>();
}

void Stretch(RectTransform& rect) {
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.anchoredPosition = {0, 0};
  rect.sizeDelta = {0, 0};
}

void Place(GameObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
  auto* rect = o.GetComponent<RectTransform>();
  // An object without a rectangle is left as it is, with no warning.
  if (!rect) return;
  rect->anchorMin = rect->anchorMax = anchor;
  // The centre pivot makes position refer to the middle: anchor (1,1), position (-100,-50) and
  // size (200,100) fill the parent's top right corner exactly.
  rect->pivot = {0.5f, 0.5f};
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
}

GameObject& MainCamera(World& world, GameObject* parent) {
  GameObject& camera = world.CreateObject("Main Camera", parent);
  camera.set_tag("MainCamera");
  camera.AddComponent<Camera>();
  scene_audio::AddEffectsPlayer(camera);
  return camera;
}

void SceneSwitches(World& world) {
  world.CreateObject("LogController").AddComponent<LogController>();
  world.CreateObject("GameManager1").AddComponent<GameManager1>();
  world.CreateObject("LanguageManager").AddComponent<Language_Changer_Manager>().languageFiles = LanguageFilesIn();
}

void Bind(Button& button, Behaviour& target, std::string_view op, Arg arg) {
  // Appends, so bindings already on the button stay and one click can call several targets.
  button.onClick.persistent.push_back(Binding::Make(target, op, std::move(arg)));
}

Button& BoundButton(World& world, std::string name, GameObject* parent, std::string caption, Behaviour& target,
                    std::string_view op, Arg arg) {
  Button& b = MakeButton(world, std::move(name), parent, std::move(caption));
  Bind(b, target, op, std::move(arg));
  return b;
}

std::shared_ptr<const Sprite> NamedSprite(std::string name) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  return s;
}

GameObject& Panel(World& world, const char* name, GameObject& parent, bool shown) {
  GameObject& p = Element(world, name, &parent);
  Picture(world, "Background", &p);
  p.SetActive(shown);
  return p;
}

void CoinsLabel(World& world, const char* name, GameObject& parent) {
  Text& label = ValueLabel(world, name, &parent, "0");
  auto& counter = label.gameObject().AddComponent<show_values>();
  counter.type = value_type::coins;
  counter.text = label;
}

}  // namespace scene_ui

GameObject& BuildLoadingPanel(World& world, GameObject* parent) {
  using namespace scene_ui;
  GameObject& panel = Element(world, "LoadingPanel", parent);
  // Under a parent the panel gets no canvas of its own, so the sorting order below applies only to
  // a root panel.
  if (!parent) {
    auto& canvas = panel.AddComponent<Canvas>();
    canvas.sortingOrder = 100;  // above every other screen of the scene
  }
  Picture(world, "Background", &panel);
  auto& dots = ValueLabel(world, "Dots", &panel, ".");
  auto& percentage = ValueLabel(world, "Percentage", &panel, "0%");
  auto& bar_bg = Picture(world, "BarBackground", &panel);
  // Starts empty, and the horizontal fill makes it grow sideways as the fill amount rises.
  auto& bar = Picture(world, "Bar", &panel, 0.0f);
  bar.fillMethod = FillMethod::Horizontal;
  Picture(world, "Wheel", &panel).gameObject().AddComponent<Rotate>();  // spins while it loads

  // Sits on the panel itself, where BuildMainMenuScene fetches it to add its canvas to objs.
  auto& loader = panel.AddComponent<loading_text>();
  loader.loading_string = dots;
  loader.percentage_loaded = percentage;
  loader.loading_bar = bar;
  loader.loading_bar_bg = bar_bg;
  // Hidden last, once the widgets and the loader's references are in place; showing it is left to
  // whoever starts a load.
  panel.SetActive(false);
  return panel;
}

}  // namespace ws
