#include "app/Bot.h"

#include <limits>

#include "platform/kit/EnemyController.h"
#include "platform/kit/EnemyDamage.h"
#include "platform/kit/FPSWalker.h"
#include "platform/physics/Collider.h"
#include "hud/InGameGUI.h"
#include "menus/main_menu_1.h"
#include "scenes/LevelEndScreens.h"
#include "scenes/LevelScene.h"
#include "scenes/MainMenuScene.h"

namespace ws {

Bot::Bot(World& world, bool lose, int level) : world_(world), lose_(lose), level_(level) {}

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

bool Bot::PressIfShown(GameObject* o) {
  if (!o || !o->activeInHierarchy()) return false;
  auto* b = o->GetComponent<Button>();
  return b && b->Press();
}

// One press a frame, the way a finger would: whatever stands in front first, then the way out.
bool Bot::OnTheResultScreen() {
  GameObject* gui_obj = world_.FindWithTag("ingamegui");
  auto* gui = gui_obj ? gui_obj->GetComponent<InGameGUI>() : nullptr;
  if (!gui) return false;
  GameObject* won = gui->level_success_panel.get();
  GameObject* lost = gui->level_fail_panel.get();
  const bool on_won = won && won->activeInHierarchy();
  if (!on_won && !(lost && lost->activeInHierarchy())) return false;
  if (left_) return true;
  if (!on_won) {
    left_ = PressIfShown(world_.Find(level_end::kHomeButton));
    return true;
  }
  std::vector<ObjectRef> in_front = gui->GiftWeaponPanel;
  in_front.push_back(gui->ArmourUpgradedPanel);
  for (const ObjectRef& p : in_front)
    if (GameObject* panel = p.get(); panel && panel->activeInHierarchy())
      if (PressIfShown(panel->FindChild(level_end::kOkButton))) return true;
  if (GameObject* rate = gui->rate_us_panel.get(); rate && rate->activeInHierarchy())
    if (PressIfShown(rate->FindChild("Close"))) return true;
  left_ = PressIfShown(world_.Find(level_end::kNextButton));
  return true;
}

// One press a frame: the language asked on a first start, Play, then the level's button.
void Bot::InTheMenu() {
  using namespace main_menu_scene;
  if (level_asked_) return;
  GameObject* menu = world_.Find(kMenu);
  auto* logic = menu ? menu->GetComponent<main_menu_1>() : nullptr;
  if (!logic || !logic->started()) return;  // its first panel is not chosen yet
  if (PressIfShown(world_.Find(LanguageButton(1)))) return;
  if (PressIfShown(world_.Find(kPlayButton))) return;
  GameObject* levels = world_.Find(kLevelSelection);
  if (!levels || !levels->activeInHierarchy()) return;
  if (PressIfShown(world_.Find(LevelButton(level_)))) {
    level_asked_ = true;
    return;
  }
  level_asked_ = world_.SendMessage(*menu, "level_btn_pressed", level_);
}

// A player closes an ad that stands in front before anything else: the house interstitial and
// the ad network's full-screen overlay.
bool Bot::CloseAds() {
  return PressIfShown(world_.Find("HouseAd/Picture/Close")) || PressIfShown(world_.Find("AdOverlay/Close"));
}

void Bot::Tick() {
  if (CloseAds()) return;
  if (level_ > 0 && !left_ && world_.ActiveScene().name == "main_menu") {
    InTheMenu();
    ticks_ = 0;  // the wait before start counts in the level
    return;
  }
  ++ticks_;
  if (OnTheResultScreen()) return;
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
