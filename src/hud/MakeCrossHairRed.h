#pragma once
// The auto-shoot aim check on the player: while auto-shoot is allowed, a ray from the middle
// of the screen that meets a soldier turns the crosshair red and fires the held gun; meeting
// anything else turns it white; meeting nothing leaves it as it was.
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class WeaponSwitcher;

class MakeCrossHairRed : public Behaviour {
 public:
  float range = 50000;
  Ref<Image> _CrossHairImage;
  float screen_width_mid = 0, screen_height_mid = 0;
  bool IsAutoShootAllowed = false;

  static constexpr int kIgnoredLayer = 8;  // the player's own body
  static constexpr Color kOnTarget{1, 0, 0, 1};
  static constexpr Color kOffTarget{1, 1, 1, 1};

  void Start() override;
  void Update() override;

  static void Register(Ops<MakeCrossHairRed>& ops) {
    ops.field("range", &MakeCrossHairRed::range)
        .field("_CrossHairImage", &MakeCrossHairRed::_CrossHairImage)
        .field("screen_width_mid", &MakeCrossHairRed::screen_width_mid)
        .field("screen_height_mid", &MakeCrossHairRed::screen_height_mid)
        .field("IsAutoShootAllowed", &MakeCrossHairRed::IsAutoShootAllowed);
  }

 private:
  Ref<WeaponSwitcher> guns_;  // the player's held gun, found when it starts
};

}  // namespace ws
