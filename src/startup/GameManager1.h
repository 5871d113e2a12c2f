#pragma once
// Audio switches and volumes for the whole run, plus the level-end's request that the menu
// open the level selection. The switches are read again from the saved settings whenever a
// GameManager1 object is created.
#include "platform/Statics.h"
#include "platform/World.h"

namespace ws {

class GameManager1 : public Behaviour {
 public:
  inline static bool isMusicMute = false;
  inline static bool isSoundMute = false;
  inline static float music_volume = 0.0f;
  inline static float sound_volume = 0.0f;
  inline static float PLayerSen = 0.0f;
  inline static bool make_weapon_selection = false;

  void Awake() override;

  static void ResetStatics();
  static void Register(Ops<GameManager1>& ops) {
    ops.staticField("isMusicMute", &GameManager1::isMusicMute)
        .staticField("isSoundMute", &GameManager1::isSoundMute)
        .staticField("music_volume", &GameManager1::music_volume)
        .staticField("sound_volume", &GameManager1::sound_volume)
        .staticField("PLayerSen", &GameManager1::PLayerSen)
        .staticField("make_weapon_selection", &GameManager1::make_weapon_selection);
  }

 private:
  inline static const bool registered_ = StaticResets::Add(&GameManager1::ResetStatics);
};

}  // namespace ws
