#pragma once
// Plays a level headless the way a player would. Started in the menu with a level number, it
// picks the first language when asked, presses Play and the level's button; a level this save
// has not opened has no button to press, so it asks the menu's own level handler for it, as
// the console's send does. In the level it uses the level scene's own controls: it
// presses start after a moment, then aims the camera at the nearest soldier still standing
// and holds the fire button. A losing bot presses start and then stands still, never firing;
// only a soldier that has not noticed it yet (the short-sighted tutorial enemy) is walked up
// to, since standing out of its sight would never end the level. Once the result screen is up
// it leaves the level as a player would: it closes the gift, armour and rate panels in front
// of a won screen and presses "next", or presses home on a failed one. Its skill (BotSkill)
// makes it a weaker player: aim that strays, a pause before it fires at a new target, and
// walking while it fights.
#include <random>

#include "app/BotSkill.h"
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class Bot {
 public:
  // `level` > 0: the bot starts in the menu and enters that level from there.
  Bot(World& world, bool lose, int level = 0, BotSkill skill = {});
  // Call before every frame.
  void Tick();

  bool pressedStart() const { return pressed_start_; }
  bool leftTheLevel() const { return left_; }
  long presses() const { return fire_presses_; }

  static constexpr long kStartDelayFrames = 30;  // half a second looking at the start panel

 private:
  Button* Control(Ref<Button>& cache, const char* path);
  GameObject* NearestEnemy(Vector3 from) const;
  void WalkUpToTheUnaware();
  bool OnTheResultScreen();
  bool PressIfShown(GameObject* o);
  bool CloseAds();
  void InTheMenu();
  void Walk(GameObject* enemy);
  Vector3 Stray(Vector3 from, Vector3 aim);

  World& world_;
  bool lose_;
  int level_;
  BotSkill skill_;
  std::mt19937_64 draws_;
  ObjectRef target_;
  long target_ticks_ = 0;         // frames since the target last changed
  bool level_asked_ = false;
  long ticks_ = 0;
  bool pressed_start_ = false;
  bool left_ = false;
  long fire_presses_ = 0;
  Ref<Button> start_, fire_, switch_, air_strike_;
  ObjectRef camera_, player_;
};

}  // namespace ws
