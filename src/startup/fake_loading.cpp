/*
 * OnEnable moves the duration from timeToLoad to originalTime and reuses timeToLoad as elapsed
 * time; Update fills the bar by their ratio and calls now_start once it passes 1.
 */
#include "startup/fake_loading.h"

#include "startup/preloadingscene.h"

namespace ws {

void fake_loading::OnEnable() {
  if (auto* bar = buttonToLoad.get()) bar->set_fillAmount(0.0f);
  canRun = true;
  originalTime = timeToLoad;
  timeToLoad = 0.0f;
}

void fake_loading::Update() {
  if (!canRun) return;
  timeToLoad += static_cast<float>(world().deltaTime());
  if (auto* bar = buttonToLoad.get()) bar->set_fillAmount(timeToLoad / originalTime);
  if (timeToLoad > originalTime) {
    canRun = false;
    if (auto* first = preloadingscene_script.get()) first->now_start();
  }
}

}  // namespace ws
