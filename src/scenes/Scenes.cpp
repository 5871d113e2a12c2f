#include "scenes/Scenes.h"

#include "scenes/FirstScene.h"
#include "scenes/LayoutContent.h"
#include "scenes/LevelScene.h"
#include "scenes/LoadingPanel.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SceneLooks.h"
#include "scenes/WeaponTestScene.h"
#include "platform/device/Application.h"

namespace ws {

void RegisterScenes(World& world) {
  // Each scene is laid out for a window, and its widgets given their pictures, once its
  // builder has made every panel; then the layout file places and dresses what it names.
  auto laid_out = [](const char* name, void (*build)(World&)) {
    return [name, build](World& w) {
      build(w);
      scene_ui::LayOutPanels(w);
      scene_looks::DressInterface(w);
      scene_ui::ApplyLayout(w, name);
    };
  };
  world.RegisterScene("first", 0, laid_out("first", BuildFirstScene));
  world.RegisterScene("main_menu", 1, laid_out("main_menu", BuildMainMenuScene));
  world.RegisterScene("1", 2, laid_out("1", BuildLevelScene));
  // The weapon test scenes ship only in debug builds; the console's `load` reaches them.
  if (world.app().isDebugBuild) {
    world.RegisterScene("weapon_selection", 3, laid_out("weapon_selection", BuildWeaponTestScene));
    world.RegisterScene("test_weapon_selection", 4, laid_out("test_weapon_selection", BuildWeaponTestScene));
  }
}

}  // namespace ws
