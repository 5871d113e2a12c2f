#include "app/Bot.h"

#include <limits>

#include "platform/kit/EnemyController.h"
#include "platform/kit/EnemyDamage.h"
#include "platform/kit/FPSWalker.h"
#include "platform/physics/Collider.h"
#include "scenes/LevelScene.h"

namespace ws {

Bot::Bot(World& world, bool lose) : world_(world), lose_(lose) {}

Button* Bot::Control(Ref<Button>& cache, const char* path) {
  if (!cache)
    if (GameObject* o = world_.Find(path)) cache = o->GetComponent<Button>();
  return cache.get();
}

GameObject* Bot::NearestEnemy(Vector3 from) const {
  GameObject* best = nullptr;
  float best_d = std::numeric_limits<float>::infinity();
  for (GameObject* e : world_.FindGameObjectsWithTag("Flesh")) {
    auto* body = e->GetComponent<EnemyDamage>();
    if (!body || body->dead) continue;
    float d = Vector3::Distance(e->transform().position(), from);
    if (d < best_d) {
      best_d = d;
      best = e;
    }
  }
  return best;
}

void Bot::WalkUpToTheUnaware() {
  if (!player_)
    if (GameObject* p = world_.FindWithTag("Player")) player_ = *p;
  GameObject* body = player_.get();
  auto* walker = body ? body->GetComponent<FPSWalker>() : nullptr;
  if (!walker) return;
  walker->move = {};
  GameObject* enemy = NearestEnemy(body->transform().position());
  auto* mind = enemy ? enemy->GetComponent<EnemyController>() : nullptr;
  if (!mind || mind->hasFoundPlayer) return;
  Vector3 to = enemy->transform().position() - body->transform().position();
  to.y = 0;
  if (to.sqrMagnitude() < 1e-6f) return;
  body->transform().set_rotation(Quaternion::LookRotation(to));
  walker->move = {0, 1};
}

void Bot::Tick() {
  ++ticks_;
  if (!pressed_start_) {
    if (ticks_ < kStartDelayFrames) return;
    if (Button* start = Control(start_, level_scene::kStartButton)) pressed_start_ = start->Press();
    return;
  }
  if (lose_) {
    WalkUpToTheUnaware();
    return;
  }

  Button* fire = Control(fire_, level_scene::kFireButton);
  if (!fire) return;
  // The weapon-switch tutorial hides the fire button until the switch has been pressed.
  if (!fire->isActiveAndEnabled())
    if (Button* sw = Control(switch_, level_scene::kWeaponSwitchButton)) sw->Press();

  if (!camera_)
    if (GameObject* c = world_.Find(level_scene::kCamera)) camera_ = *c;
  GameObject* cam = camera_.get();
  if (!cam) return;
  GameObject* enemy = NearestEnemy(cam->transform().position());
  if (!enemy) return;
  Vector3 aim = enemy->transform().position();
  if (auto* box = enemy->GetComponentInChildren<Collider>())
    aim = box->transform().TransformPoint(box->center);
  cam->transform().LookAt(aim);
  if (fire->Press()) ++fire_presses_;
}

}  // namespace ws
