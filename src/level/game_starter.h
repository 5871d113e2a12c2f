#pragma once
// Brings a level from scene load to the player in control: places the player, has the first
// wave spawned and held, hands out the owned guns, freezes the level behind the start panel
// and, on the player's first two levels, runs the two short tutorials.
#include <string>
#include <vector>

#include "ads/AdTypes.h"
#include "platform/World.h"

namespace ws {

class EnemyWaveSystem;
class InGameGUI;
class Weapon;

class game_starter : public Behaviour {
 public:
  std::vector<ObjectRef> SpawningPoints;  // start points; also the enemies' spawn points
  Ref<EnemyWaveSystem> WaveSystem;
  bool once_called = false;
  ObjectRef start_panel;
  ObjectRef Player;
  std::vector<Ref<Weapon>> WeaponsAvailable;  // by weapon number; entry 0 is the scene's
  ObjectRef FirstLevelPos;
  ObjectRef ads_obj;
  Ref<InGameGUI> ingameguiScript;
  ObjectRef FireButton, JoyStick, WeaponSwitchButton, PauseButton, ZoomButton, JumpButton, CrouchButton;
  ObjectRef TutorialMian;
  ObjectRef TutFirstLevel, TutSecondLevel;
  ObjectRef JoyStickPanel, FirePanel;
  ObjectRef FirstPersonRig;
  ObjectRef EnemySpawned;  // the tutorial enemy, until it has found the player

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  void start_the_game();
  void WeaponSitched();
  void SpawnPlayer();
  void MakeGunsEquipped();
  void StartFirstLevelTut();
  void StartSeconLevelTut();
  void show_ad_with_date_checker(INTERSTITIALTYPE Pr_InitType);
  void show_ad_without_date_checker(INTERSTITIALTYPE Pr_InitType);

  static void Register(Ops<game_starter>& ops);

};

}  // namespace ws
