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

  static void Register(Ops<fake_loading>& ops) {
    ops.field("timeToLoad", &fake_loading::timeToLoad)
        .field("buttonToLoad", &fake_loading::buttonToLoad)
        .field("canRun", &fake_loading::canRun)
        .field("originalTime", &fake_loading::originalTime)
        .field("preloadingscene_script", &fake_loading::preloadingscene_script);
  }
};

}  // namespace ws
