/*
 * Reveals a crate in two steps: enabling the panel shows it, and a delayed call then stops the
 * panel's animator and starts the crate's.
 */
#include "hud/GiftPanelController.h"

#include "platform/animation/Animator.h"

namespace ws {

void GiftPanelController::Register(Ops<GiftPanelController>& ops) {
  ops.add("OpenCrate", &GiftPanelController::OpenCrate);
  ops.field("Crate", &GiftPanelController::Crate).field("time", &GiftPanelController::time);
}

void GiftPanelController::OnEnable() {
  if (GameObject* crate = Crate.get()) crate->SetActive(true);
  // The delayed call goes by name, so this string must match the one given in Register.
  Invoke("OpenCrate", time);
}

void GiftPanelController::OpenCrate() {
  if (auto* own = GetComponent<Animator>()) own->set_enabled(false);
  if (GameObject* crate = Crate.get())
    if (auto* opening = crate->GetComponent<Animator>()) opening->set_enabled(true);
}

}  // namespace ws
