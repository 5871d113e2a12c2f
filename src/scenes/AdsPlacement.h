#pragma once
// Where the advertising sits in the scenes: the ads object's behaviours, the rewarded buttons
// with their reward panels, the banner guards of the panels, the remove-ads button guards and
// the ad markers. Each scene builder calls its Place... function once its panels are built;
// the paths it reaches are listed in the scene headers.
//   menu:  Canvas/MainMenu/FreeSpin (Canvas/SpinWheel), Canvas/LevelSelection/UnlockLevel
//          (Canvas/LevelUnlockedPanel), Canvas/WeaponSelection/Weapons/Weapon<n>/Locked/
//          VideoButton with "Progress" (Canvas/WeaponUnlockedPanel), Canvas/ItemStore/Header/
//          FreeMedicKit and FreeAirStrike, Canvas/CoinStore/FreeCoins (FreeCoinsPanel)
//   level: InGameGUI/LevelSuccessPanel/DoubleCoins, InGameGUI/LevelFailPanel/Revive and
//          RevivePanel, InGameGUI/GamePlayCanvas/GetAmmoPanel/GetAmmo, the level item store's
//          FreeMedicKit and FreeAirStrike, InGameGUI/CoinStore/FreeCoins
#include <string>

#include "platform/World.h"

namespace ws {

class reward_video_interface;

// "Ads", tagged "ads_obj": the network adapter, the ad manager, the rewarded-video hook and
// the remote ad switch.
GameObject& BuildAdsObject(World& world);

void PlaceFirstSceneAds(World& world);
void PlaceMenuAds(World& world);
void PlaceLevelAds(World& world);

// A button that asks for a rewarded video when pressed; the caller sets its role.
reward_video_interface& RewardedButton(World& world, std::string name, GameObject& parent, std::string caption);

// Hands the scene's house banner to every banner guard (the promotion side calls this once
// it has built the banner).
void SetHouseBannerOfGuards(World& world, ObjectRef banner);

}  // namespace ws
