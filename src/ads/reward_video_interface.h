#pragma once
// The behaviour behind every button that offers a reward for watching a video: double the
// level-end coins, a coin gift, one more level, a weapon after a number of videos, a medic
// kit or an air strike, a free spin, get-ammo and the two revive offers. The scene picks the
// role with the flags. The button shows only while a video is ready, asks the ad manager for
// one when pressed, and pays when the adapter says the video has ended.
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class reward_video_interface : public Behaviour {
 public:
  bool FreeSpin = false;
  ObjectRef RewardSpin;
  bool IsRevivePanel = false;
  bool ifMedicKit = false;
  bool IfAirstrike = false;
  int HowManyAds = 1;
  Ref<Text> NumberText;
  int num = 0;
  bool is_double_coins = false;
  bool is_any_panel_to_enable = false;
  bool revive_functionality = false;
  bool random_coins_or_not = false;
  int how_much_coins_to_give = 10;
  int random_range_start = 0;
  int random_range_end = 10;
  ObjectRef panel_to_enable_for_reward;
  Ref<Text> coins_text;
  ObjectRef Ads_Obj;
  bool IsUnlockLevels = false;
  bool IsUnlockCarsOrWeapons = false;
  bool IsGetAmmoButton = false;
  ObjectRef PanelToOffAfterAd_GetAmmo;
  ObjectRef LevelSelection;

  void Start() override;
  void OnEnable() override;

  void double_coins_pressed();
  void VideoAdCompleted();
  void OnMe();
  void OffMe();
  void panel_close_button();
  void Weaponpanel_close_button();
  void OffPanelIfAdGetAmmoNotAvailable();
  // The readiness check, run on every enable and, after some rewards, once a second.
  void CheckVideo();

  // The role's name for the trace: "double_coins", "coin_gift", ...
  const char* RoleName() const;

  static void Register(Ops<reward_video_interface>& ops);

 private:
  bool VideoReady();
  void StartRepeatedCheck();
  void Trace(const char* what, int amount);
};

}  // namespace ws
