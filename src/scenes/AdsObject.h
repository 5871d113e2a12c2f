#pragma once
#include "platform/World.h"

namespace ws {

// What the menu and level scenes carry for the outside world: the ads object ("Ads", tagged
// "ads_obj"), which carries the ad manager and
// its network adapter (scenes/AdsPlacement.h) and answers the purchase messages, and the
// "Links" object with the link table and the share behaviour.
GameObject& BuildAdsAndLinks(World& world);

}  // namespace ws
