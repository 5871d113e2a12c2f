#pragma once
// The start-up bar: fills over timeToLoad seconds once its panel is shown, then lets the
// first scene release the menu.
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class preloadingscene;

class fake_loading : public Behaviour {
 public:
  float timeToLoad = 5.0f;
  Ref<Image> buttonToLoad;
  bool canRun = true;
  float originalTime = 0.0f;
  Ref<preloadingscene> preloadingscene_script;

  void OnEnable() override;
  void Update() override;
};

}  // namespace ws
