/*
 * Builds the scene from the root objects up: switches, camera and loading panel, then a canvas
 * holding the weapon shop.
 */
#include "scenes/WeaponTestScene.h"

#include "menus/test_weapon_selection.h"
#include "platform/ui/Widgets.h"
#include "scenes/LoadingPanel.h"
#include "scenes/MenuShop.h"

namespace ws {

void BuildWeaponTestScene(World& world) {
  using namespace scene_ui;
  SceneSwitches(world);
  MainCamera(world);
  BuildLoadingPanel(world);  // before the shop, which finds it
  GameObject& canvas = Element(world, "Canvas", nullptr);
  canvas.AddComponent<Canvas>();
  GameObject& shop = BuildWeaponShop(world, canvas);
  // Comes last because the selector is given the panel that BuildWeaponShop returns.
  world.CreateObject("WeaponTest").AddComponent<test_weapon_selection>().weapon_sel_menu = shop;
}

}  // namespace ws
