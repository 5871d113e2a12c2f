#pragma once
// Plays a level headless the way a player would, through the level scene's own controls:
// presses start after a moment, then aims the camera at the nearest soldier still standing
// and holds the fire button. A losing bot presses start and then stands still, never firing;
// only a soldier that has not noticed it yet (the short-sighted tutorial enemy) is walked up
// to, since standing out of its sight would never end the level. Once the result screen is up
// it leaves the level as a player would: it closes the gift, armour and rate panels in front
// of a won screen and presses "next", or presses home on a failed one.
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class Bot {
 public:
  Bot(World& world, bool lose);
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

  World& world_;
  bool lose_;
  long ticks_ = 0;
  bool pressed_start_ = false;
  bool left_ = false;
  long fire_presses_ = 0;
  Ref<Button> start_, fire_, switch_;
  ObjectRef camera_, player_;
};

}  // namespace ws
