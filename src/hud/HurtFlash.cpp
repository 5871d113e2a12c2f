/*
 * Compares the player's hit points with the last frame's, remembers the frame of a drop, and sets
 * the alpha of the pictures under edges from its age.
 */
#include "hud/HurtFlash.h"

#include "platform/render/OnScreen.h"
#include "platform/ui/Widgets.h"

namespace ws {

namespace {
void SetAlpha(GameObject& o, float a) {
  for (auto* img : o.GetComponents<Image>()) img->color.a = a;
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* c = o.child(i)) SetAlpha(*c, a);
}
}  // namespace

void HurtFlash::Start() {
  // Nobody sees a headless run: it does no looks work per frame at all.
  if (!IsOnScreen(world())) {
    set_enabled(false);
    return;
  }
  if (FPSPlayer* p = player.get()) last_hit_points_ = p->hitPoints;
}

void HurtFlash::LateUpdate() {
  const long now = world().frameCount();
  if (FPSPlayer* p = player.get()) {
    if (p->hitPoints < last_hit_points_) hurt_frame_ = now;
    last_hit_points_ = p->hitPoints;
  }
  GameObject* e = edges.get();
  if (!e) return;
  const long age = now - hurt_frame_;
  const bool on = flashFrames > 0 && age >= 0 && age < flashFrames;
  // With 24 frames and a peak of 0.75, age 0 gives 0.75, age 12 gives 0.375 and age 24 gives 0.
  SetAlpha(*e, on ? peakAlpha * (1 - static_cast<float>(age) / static_cast<float>(flashFrames)) : 0);
}

}  // namespace ws
