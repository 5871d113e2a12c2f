#pragma once
// The menu scene's frame around the weapon shop, as a test scene: camera, ads object, canvas,
// loading panel and the shop's two panels.
#include "platform/World.h"
#include "platform/ui/Widgets.h"
#include "scenes/AdsObject.h"
#include "scenes/LoadingPanel.h"
#include "scenes/MenuShop.h"

namespace ws::test {

inline constexpr const char* kShopScene = "shop";

inline void BuildShopScene(World& world) {
  using namespace scene_ui;
  SceneSwitches(world);
  MainCamera(world);
  BuildAdsAndLinks(world);
  GameObject& canvas = Element(world, "Canvas", nullptr);
  canvas.AddComponent<Canvas>();
  BuildLoadingPanel(world);
  BuildWeaponShop(world, canvas);
}

}  // namespace ws::test
