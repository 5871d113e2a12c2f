#pragma once
// The house ads and prompts of the menu and level scenes: the house interstitial panel
// ("HouseAd", tagged "inst_ads_object"), the house banner ("HouseBanner"), the icon ad, the
// banner set, the rate-or-more-games button and the rate-us panels' buttons.
#include "platform/World.h"

namespace ws {

class Get_Data_From_Server;

// The catalogue on the ads object, with the built-in catalogue and this build's account.
Get_Data_From_Server& AddCatalogue(World& world, GameObject& ads);

// Under the menu's canvas; the main panel, the exit prompt and the weapon upgrade panel are
// already in place.
void BuildMenuPromotion(World& world, GameObject& canvas, GameObject& main_panel, GameObject& rate_prompt,
                        GameObject* upgrade_panel);

// Under the level's interface object, once its start, pause, result and store panels exist.
void BuildLevelPromotion(World& world, GameObject& gui_obj);

namespace promotion_scene {
inline constexpr const char* kHouseAd = "HouseAd";
inline constexpr const char* kHouseAdPicture = "HouseAd/Picture";
inline constexpr const char* kHouseAdClose = "HouseAd/Picture/Close";
inline constexpr const char* kHouseAdPrivacy = "HouseAd/Picture/Privacy";
inline constexpr const char* kHouseBanner = "HouseBanner";
inline constexpr const char* kHouseBannerStrip = "HouseBanner/Banner";
inline constexpr const char* kMenuIconAd = "Canvas/MainMenu/IconAd";
inline constexpr const char* kMenuRateOrMore = "Canvas/MainMenu/RateOrMore";
inline constexpr const char* kLevelRateOrMore = "InGameGUI/LevelSuccessPanel/RateOrMore";
inline constexpr const char* kBannerSet = "BannerSet";
}  // namespace promotion_scene

}  // namespace ws
