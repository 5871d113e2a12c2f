#include "scenes/LoadingPanel.h"

#include "localization/LanguageFile.h"
#include "localization/Langauge_Changer_UI_Text.h"
#include "localization/Language_Changer_Manager.h"
#include "platform/physics/Camera.h"
#include "scenes/SceneAudio.h"
#include "startup/GameManager1.h"
#include "startup/LogController.h"
#include "startup/loading_text.h"

namespace ws {

namespace scene_ui {

GameObject& Element(World& world, std::string name, GameObject* parent) {
  GameObject& o = world.CreateObject(std::move(name), parent);
  o.AddComponent<RectTransform>();
  return o;
}

Text& Label(World& world, std::string name, GameObject* parent, std::string text) {
  Text& t = ValueLabel(world, std::move(name), parent, std::move(text));
  if (!t.text.empty()) t.gameObject().AddComponent<Langauge_Changer_UI_Text>();  // nothing to translate
  return t;
}

Text& ValueLabel(World& world, std::string name, GameObject* parent, std::string text) {
  auto& t = Element(world, std::move(name), parent).AddComponent<Text>();
  t.text = std::move(text);
  return t;
}

Image& Picture(World& world, std::string name, GameObject* parent, float fill) {
  auto& img = Element(world, std::move(name), parent).AddComponent<Image>();
  img.set_fillAmount(fill);
  return img;
}

Button& MakeButton(World& world, std::string name, GameObject* parent, std::string caption, Caption kind) {
  GameObject& o = Element(world, std::move(name), parent);
  o.AddComponent<Image>();
  if (kind == Caption::Fixed)
    Label(world, "Text", &o, std::move(caption));
  else
    ValueLabel(world, "Text", &o, std::move(caption));
  return o.AddComponent<Button>();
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

}  // namespace scene_ui

GameObject& BuildLoadingPanel(World& world, GameObject* parent) {
  using namespace scene_ui;
  GameObject& panel = Element(world, "LoadingPanel", parent);
  if (!parent) {
    auto& canvas = panel.AddComponent<Canvas>();
    canvas.sortingOrder = 100;  // above every other screen of the scene
  }
  Picture(world, "Background", &panel);
  auto& dots = ValueLabel(world, "Dots", &panel, ".");
  auto& percentage = ValueLabel(world, "Percentage", &panel, "0%");
  auto& bar_bg = Picture(world, "BarBackground", &panel);
  auto& bar = Picture(world, "Bar", &panel, 0.0f);
  bar.fillMethod = FillMethod::Horizontal;

  auto& loader = panel.AddComponent<loading_text>();
  loader.loading_string = dots;
  loader.percentage_loaded = percentage;
  loader.loading_bar = bar;
  loader.loading_bar_bg = bar_bg;
  panel.SetActive(false);
  return panel;
}

}  // namespace ws
