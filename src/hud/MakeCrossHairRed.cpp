/*
 * Each frame Update casts a ray through the screen centre that Start worked out, and uses the
 * result both to colour the crosshair and to fire through the WeaponSwitcher that Start found
 * among the children.
 */
#include "hud/MakeCrossHairRed.h"

#include "platform/device/Application.h"
#include "platform/kit/WeaponSwitcher.h"
#include "platform/physics/Camera.h"

namespace ws {

void MakeCrossHairRed::Start() {
  const Application& app = world().app();
  screen_width_mid = static_cast<float>(app.screenWidth / 2);
  screen_height_mid = static_cast<float>(app.screenHeight / 2);
  guns_ = gameObject().GetComponentInChildren<WeaponSwitcher>(true);
}

void MakeCrossHairRed::Update() {
  if (!IsAutoShootAllowed) return;
  Camera* cam = Camera::main(world());
  if (!cam) return;
  Ray ray = cam->ScreenPointToRay({screen_width_mid, screen_height_mid, 0});
  RaycastHit hit;
  if (!world().physics().Raycast(ray, hit, range, ~LayerBit(kIgnoredLayer))) return;
  // The ray may meet a limb or other child, so the tag is read from the topmost ancestor, where
  // "Flesh" has to sit.
  GameObject* root = hit.gameObject();
  while (root && root->parent()) root = root->parent();
  const bool on_soldier = root && root->CompareTag("Flesh");
  if (Image* cross = _CrossHairImage.get()) cross->color = on_soldier ? kOnTarget : kOffTarget;
  if (!on_soldier) return;
  if (WeaponSwitcher* guns = guns_.get()) guns->Fire();
}

}  // namespace ws
