/*
 * Takes a level from a frozen start screen to live play. Enabling the component places the player,
 * asks the wave spawner for enemies, stops time and marks paid-for guns as owned; start_the_game
 * then shows the controls and restores the time scale. Two saved keys steer the flow: without the
 * first, the level is played as the first tutorial, and without the second, a later level opens
 * with the weapon-switch tutorial. Update and WeaponSitched finish those tutorials by giving back
 * the controls that were hidden.
 */
#include "level/game_starter.h"

#include <fmt/format.h>

#include "ads/AdRequests.h"
#include "ads/BannerHandlerScript.h"
#include "hud/InGameGUI.h"
#include "level/EnemyWaveSystem.h"
#include "level/GameManager.h"
#include "startup/SavedKeys.h"
#include "platform/Random.h"
#include "platform/kit/EnemyController.h"
#include "platform/kit/Weapon.h"

namespace ws {

void game_starter::Register(Ops<game_starter>& ops) {
  ops.add("start_the_game", &game_starter::start_the_game)
      .add("WeaponSitched", &game_starter::WeaponSitched)
      .add("SpawnPlayer", &game_starter::SpawnPlayer)
      .add("MakeGunsEquipped", &game_starter::MakeGunsEquipped)
      .add("StartFirstLevelTut", &game_starter::StartFirstLevelTut)
      .add("StartSeconLevelTut", &game_starter::StartSeconLevelTut)
      .add("show_ad_with_date_checker", &game_starter::show_ad_with_date_checker)
      .add("show_ad_without_date_checker", &game_starter::show_ad_without_date_checker);
  ops.field("SpawningPoints", &game_starter::SpawningPoints)
      .field("WaveSystem", &game_starter::WaveSystem)
      .field("once_called", &game_starter::once_called)
      .field("start_panel", &game_starter::start_panel)
      .field("Player", &game_starter::Player)
      .field("WeaponsAvailable", &game_starter::WeaponsAvailable)
      .field("FirstLevelPos", &game_starter::FirstLevelPos)
      .field("ads_obj", &game_starter::ads_obj)
      .field("ingameguiScript", &game_starter::ingameguiScript)
      .field("FireButton", &game_starter::FireButton)
      .field("JoyStick", &game_starter::JoyStick)
      .field("WeaponSwitchButton", &game_starter::WeaponSwitchButton)
      .field("PauseButton", &game_starter::PauseButton)
      .field("ZoomButton", &game_starter::ZoomButton)
      .field("JumpButton", &game_starter::JumpButton)
      .field("CrouchButton", &game_starter::CrouchButton)
      .field("TutorialMian", &game_starter::TutorialMian)
      .field("TutFirstLevel", &game_starter::TutFirstLevel)
      .field("TutSecondLevel", &game_starter::TutSecondLevel)
      .field("JoyStickPanel", &game_starter::JoyStickPanel)
      .field("FirePanel", &game_starter::FirePanel)
      .field("FirstPersonRig", &game_starter::FirstPersonRig)
      .field("EnemySpawned", &game_starter::EnemySpawned);
}

void game_starter::Awake() {
  if (InGameGUI* gui = ingameguiScript.get()) SetActive(gui->GamePlayCanvas, false);
  if (GameObject* panel = start_panel.get(); panel && !panel->activeInHierarchy()) panel->SetActive(true);
}

// Time stays at scale 0 from here until start_the_game sets it back to 1.
void game_starter::OnEnable() {
  SpawnPlayer();
  world().SetTimeScale(0);
  MakeGunsEquipped();
}

void game_starter::Start() {
  if (GameObject* ads = world().FindWithTag("ads_obj")) ads_obj = *ads;
  if (GameManager::level_no > 1) show_ad_with_date_checker(INTERSTITIALTYPE::LevelStartInterstitial);
  // The rig stays hidden behind the start panel. start_the_game must come after this, because it
  // shows the rig only once and a later Start would hide it again.
  SetActive(FirstPersonRig, false);
}

// Idle unless StartFirstLevelTut has stored an enemy. Once that enemy has found the player, the
// joystick panel gives way to the fire controls.
void game_starter::Update() {
  GameObject* enemy = EnemySpawned.get();
  if (!enemy) return;
  auto* mind = enemy->GetComponentInChildren<EnemyController>(true);
  if (!mind || !mind->hasFoundPlayer) return;
  SetActive(JoyStickPanel, false);
  SetActive({&FirePanel, &FireButton}, true);
  // Clearing the reference makes the swap happen once; otherwise the panels would be forced back
  // every frame.
  EnemySpawned = {};
}

// A missing player or wave spawner skips only its own part: the level still comes up with
// whatever it has, and the error says what is missing.
void game_starter::SpawnPlayer() {
  GameObject* player = Player.get();
  EnemyWaveSystem* waves = WaveSystem.get();
  if (!player) world().log().Error("game_starter: the level has no player to place");
  if (!waves) world().log().Error("game_starter: the level has no wave spawner; no enemies will come");
  // Shared by both branches below. The trace is written even when there is no player to move, and
  // index -1 marks the tutorial position, which is not in SpawningPoints.
  auto place = [&](GameObject& at, int index) {
    if (player) {
      player->transform().set_position(at.transform().position());
      player->transform().set_rotation(at.transform().rotation());
      player->SetActive(true);
    }
    Vector3 p = at.transform().position();
    world().Trace("level_started", {{"level", GameManager::level_no},
                                    {"start_point", index},
                                    {"position", p}});
  };
  // Only the key's presence counts, not its value. start_the_game writes it later, so on a first
  // run both functions take the tutorial branch.
  if (world().prefs().HasKey(keys::kTutFirstLevel)) {
    if (SpawningPoints.empty()) {
      world().log().Error("game_starter: the level has no start points");
      return;
    }
    // The result indexes the list directly, so the upper bound has to be exclusive: with 4 points,
    // i runs from 0 to 3.
    int i = world().random().Range(0, static_cast<int>(SpawningPoints.size()));
    GameObject* point = SpawningPoints[i].get();
    if (!point) {
      world().log().Error(fmt::format("game_starter: start point {} is missing", i));
      return;
    }
    place(*point, i);
    if (waves) waves->CheckDistanceAndSpawnEnemyNew(*point);
  } else {
    GameObject* at = FirstLevelPos.get();
    if (!at) {
      world().log().Error("game_starter: the first-level tutorial needs FirstLevelPos");
      return;
    }
    place(*at, -1);
    if (waves) waves->SpawnEnemyForFirstLevel();
  }
}

// Only ever sets owned to true, so a gun already owned in the scene stays owned. Entry 0 is
// skipped: a list of 4 checks weapons 1, 2 and 3, and an empty list checks none.
void game_starter::MakeGunsEquipped() {
  auto& prefs = world().prefs();
  // A gift leaves "Nweapon"; a weapon bought in the shop (or unlocked by videos) is marked
  // "weapons_unlocked_N" = 1. Either way the player paid for it, so it is theirs in the level.
  for (int n = 1; n < static_cast<int>(WeaponsAvailable.size()); ++n)
    if (prefs.HasKey(keys::LevelWeapon(n)) || prefs.GetInt(keys::WeaponsUnlocked(n), 0) == 1)
      if (Weapon* w = WeaponsAvailable[n].get()) w->owned = true;
}

void game_starter::start_the_game() {
  // The start panel's banner guard stops polling on every press, a repeated one too.
  if (GameObject* panel = start_panel.get())
    if (auto* guard = panel->GetComponent<BannerHandlerScript>()) guard->CanDoCHeck = false;
  // A second press must not reset the time scale or start a tutorial again.
  if (once_called) return;
  if (InGameGUI* gui = ingameguiScript.get()) SetActive(gui->GamePlayCanvas, true);
  once_called = true;
  world().SetTimeScale(1);
  SetActive(start_panel, false);
  SetActive(FirstPersonRig, true);
  auto& prefs = world().prefs();
  EnemyWaveSystem* waves = WaveSystem.get();
  if (prefs.HasKey(keys::kTutFirstLevel)) {
    // This key is written only by WeaponSitched, so the second tutorial returns at each level
    // start until the player has switched weapons during it.
    if (!prefs.HasKey(keys::kTutSecondLevel)) StartSeconLevelTut();
    if (waves) waves->MakeEneiesAllowAttack();
  } else {
    StartFirstLevelTut();
    if (waves) waves->MakeEneiesAllowAttack();
    // Written last, so the check above still sees a first run. It is saved when the tutorial
    // begins, not when it ends, so leaving midway does not bring it back.
    prefs.SetInt(keys::kTutFirstLevel, 1);
  }
}

// Clears the controls and both tutorial screens first, then turns on just what this lesson needs:
// moving with the joystick. Firing stays hidden until Update sees that the enemy has found the
// player.
void game_starter::StartFirstLevelTut() {
  SetActive({&JoyStick, &WeaponSwitchButton, &PauseButton, &ZoomButton, &JumpButton, &CrouchButton,
              &TutorialMian, &TutFirstLevel, &TutSecondLevel},
             false);
  SetActive(TutorialMian, true);
  SetActive(TutFirstLevel, true);
  SetActive({&JoyStickPanel, &FirePanel}, false);
  SetActive({&JoyStickPanel, &JoyStick}, true);
  if (EnemyWaveSystem* waves = WaveSystem.get()) EnemySpawned = waves->GiveEnemy();
}

// Leaves the weapon switch as the only one of these controls on screen, so the lesson ends through
// WeaponSitched.
void game_starter::StartSeconLevelTut() {
  SetActive({&FireButton, &JoyStick, &WeaponSwitchButton, &PauseButton, &ZoomButton, &JumpButton,
              &CrouchButton, &TutorialMian, &TutFirstLevel, &TutSecondLevel},
             false);
  SetActive({&TutorialMian, &TutSecondLevel, &WeaponSwitchButton}, true);
}

void game_starter::WeaponSitched() {
  auto& prefs = world().prefs();
  // Once the tutorial is done, ordinary weapon switches leave the controls alone.
  if (prefs.HasKey(keys::kTutSecondLevel)) return;
  SetActive({&FireButton, &JoyStick, &WeaponSwitchButton, &PauseButton, &ZoomButton, &JumpButton,
              &CrouchButton},
             true);
  SetActive(TutorialMian, false);
  prefs.SetInt(keys::kTutSecondLevel, 1);
}

// Differs from the function below only in the last flag passed to RequestInterstitial.
void game_starter::show_ad_with_date_checker(INTERSTITIALTYPE Pr_InitType) {
  RequestInterstitial(world(), ads_obj, Pr_InitType, true);
}
void game_starter::show_ad_without_date_checker(INTERSTITIALTYPE Pr_InitType) {
  RequestInterstitial(world(), ads_obj, Pr_InitType, false);
}

}  // namespace ws
