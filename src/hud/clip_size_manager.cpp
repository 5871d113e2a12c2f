#include "hud/clip_size_manager.h"

#include "menus/game_data.h"

namespace ws {

void clip_size_manager::Start() {
  const int c = game_data::Instance(world())->ist_clip_size;
  set_bullet_active(c);
  last_time_bullets = c;
}

void clip_size_manager::set_bullet_active(int numbers) {
  // Fewer rounds than when the level began: show the round leaving the clip.
  if (numbers < last_time_bullets)
    if (GameObject* anim = fired_bullet_anim.get()) anim->SetActive(true);
  for (size_t k = 1; k < bullets.size(); ++k)
    if (GameObject* icon = bullets[k].get()) icon->SetActive(static_cast<int>(k) <= numbers);
}

}  // namespace ws
