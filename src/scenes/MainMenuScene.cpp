#include "scenes/MainMenuScene.h"

#include "level/GameManager.h"
#include "scenes/AdsObject.h"
#include "scenes/LoadingPanel.h"
#include "startup/loading_text.h"

namespace ws {

namespace {
constexpr const char* kLevelScene = "1";
constexpr int kPlayLevel = 1;
}  // namespace

void BuildMainMenuScene(World& world) {
  using namespace scene_ui;
  SceneSwitches(world);
  MainCamera(world);
  BuildAdsAndLinks(world);

  GameObject& canvas = Element(world, "Canvas", nullptr);
  canvas.AddComponent<Canvas>();
  GameObject& menu = Element(world, "MainMenu", &canvas);
  Label(world, "Title", &menu, "Wavestrike");
  Button& play = MakeButton(world, "Play", &menu, "Play");
  play.onClick.AddListener([&world] { StartLevelFromMenu(world, kPlayLevel); });

  GameObject& panel = BuildLoadingPanel(world);
  panel.GetComponent<loading_text>()->objs.push_back(menu);
}

bool StartLevelFromMenu(World& world, int level) {
  GameObject* panel = world.Find("LoadingPanel");
  if (!panel) return false;
  GameManager::level_no = level;
  panel->SetActive(true);
  panel->SendMessage("start_loading", std::string(kLevelScene));
  return true;
}

}  // namespace ws
