/*
 * Plays a level by pressing the same widgets a player would, one decision per Tick. Tick is a
 * chain of early returns in order of priority: ads, the menu, the result screen, the start button,
 * and then either the losing walk or the fight. The fight picks the nearest living soldier, walks,
 * aims and presses fire. Tick must run once before every frame, because ticks_ and target_ticks_
 * count calls and stand in for time.
 */
#include "app/Bot.h"

#include <cmath>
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

Bot::Bot(World& world, bool lose, int level, BotSkill skill)
    : world_(world), lose_(lose), level_(level), skill_(std::move(skill)), draws_(skill_.seed) {}

// A point up to aim_error degrees off the line from `from` to `aim`, spread evenly over the disc.
Vector3 Bot::Stray(Vector3 from, Vector3 aim) {
  // Perfect aim returns before any draw, so such a bot never advances its random stream.
  if (skill_.aim_error <= 0) return aim;
  const Vector3 to = aim - from;
  const float dist = to.magnitude();
  if (dist < 1e-4f) return aim;
  const Vector3 dir = to * (1 / dist);
  Vector3 side = Vector3::Cross({0, 1, 0}, dir);
  // With the target straight above or below, the cross product with the up axis vanishes and
  // cannot be normalized, so a fixed side is used.
  if (side.sqrMagnitude() < 1e-6f) side = {1, 0, 0};
  side = side.normalized();
  const Vector3 up = Vector3::Cross(dir, side);
  std::uniform_real_distribution<float> unit(0, 1);
  constexpr float kPi = 3.14159265f;
  // The square root keeps the points from crowding the centre, since a ring's area grows with its
  // radius. With aim_error 2 and a draw of 0.25, the aim is 1 degree off, about 0.17 units at
  // distance 10.
  const float off = skill_.aim_error * kPi / 180 * std::sqrt(unit(draws_));
  const float turn = 2 * kPi * unit(draws_);
  return aim + (side * std::cos(turn) + up * std::sin(turn)) * (dist * std::tan(off));
}

// Strafing flips side every second; advancing walks straight at the target.
void Bot::Walk(GameObject* enemy) {
  if (skill_.walk == "stand") return;
  if (!player_)
    if (GameObject* p = world_.FindWithTag("Player")) player_ = *p;
  GameObject* body = player_.get();
  auto* walker = body ? body->GetComponent<FPSWalker>() : nullptr;
  if (!walker) return;
  // Cleared on every call, so the early returns below leave the player standing instead of keeping
  // the last frame's move.
  walker->move = {};
  if (!enemy) return;
  if (skill_.walk == "strafe") {
    // Ticks 0 to 59 give 1 and ticks 60 to 119 give -1, so tick 90 moves to the negative side.
    walker->move = {(ticks_ / 60) % 2 == 0 ? 1.0f : -1.0f, 0};
    return;
  }
  Vector3 to = enemy->transform().position() - body->transform().position();
  to.y = 0;
  // The squared distance is compared, so the walk stops within 2 units, measured on the ground
  // because y was zeroed.
  if (to.sqrMagnitude() < 4) return;  // close enough
  body->transform().set_rotation(Quaternion::LookRotation(to));
  walker->move = {0, 1};
}

Button* Bot::Control(Ref<Button>& cache, const char* path) {
  // A widget that is not found leaves the cache empty, so the search is repeated on the next call.
  if (!cache)
    if (GameObject* o = world_.Find(path)) cache = o->GetComponent<Button>();
  return cache.get();
}

GameObject* Bot::NearestEnemy(Vector3 from) const {
  GameObject* best = nullptr;
  float best_d = std::numeric_limits<float>::infinity();
  for (GameObject* e : world_.FindGameObjectsWithTag("Flesh")) {
    auto* body = e->GetComponent<EnemyDamage>();
    // Dead soldiers can still carry the tag; aiming at one would waste the fire on it.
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
  // Once the nearest soldier has noticed the player, the move cleared above stands and the bot
  // waits to be shot.
  if (!mind || mind->hasFoundPlayer) return;
  Vector3 to = enemy->transform().position() - body->transform().position();
  to.y = 0;
  if (to.sqrMagnitude() < 1e-6f) return;
  body->transform().set_rotation(Quaternion::LookRotation(to));
  walker->move = {0, 1};
}

// Takes null so that callers can pass a lookup straight in. True means the press was accepted and
// this frame's one press is spent.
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
  // Still reports the result screen after leaving, so Tick does not go on to fight behind it.
  if (left_) return true;
  if (!on_won) {
    // A press that is not accepted leaves left_ false, and the next frame tries again.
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
  // A send that returns false is repeated on the next frame.
  level_asked_ = world_.SendMessage(*menu, "level_btn_pressed", level_);
}

// A player closes an ad that stands in front before anything else: the house interstitial and
// the ad network's full-screen overlay.
bool Bot::CloseAds() {
  return PressIfShown(world_.Find("HouseAd/Picture/Close")) || PressIfShown(world_.Find("AdOverlay/Close"));
}

void Bot::Tick() {
  if (CloseAds()) return;
  // Without the left_ test, a bot back in the menu after its level would enter it again.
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
  // Compared for equality, so there is one chance at the strike. Frames up to kStartDelayFrames
  // have already returned above and cannot match.
  if (ticks_ == skill_.air_strike_frame)
    if (Button* air = Control(air_strike_, "InGameGUI/InGamePanel/AirStrikeButton")) air->Press();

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
  // Called even without an enemy, so that a walking bot stops when nobody is left.
  Walk(enemy);
  if (!enemy) return;
  if (target_ != ObjectRef(*enemy)) {
    target_ = *enemy;
    target_ticks_ = 0;
  }
  Vector3 aim = enemy->transform().position();
  if (auto* box = enemy->GetComponentInChildren<Collider>())
    aim = box->transform().TransformPoint(box->center);
  cam->transform().LookAt(Stray(cam->transform().position(), aim));
  // The camera already follows the target during this wait. With reaction_frames 3, the counter
  // returns at 0, 1 and 2, and fire is first pressed on the fourth frame.
  if (target_ticks_++ < skill_.reaction_frames) return;
  if (fire->Press()) ++fire_presses_;
}

}  // namespace ws
