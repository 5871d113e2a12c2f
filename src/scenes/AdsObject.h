#pragma once
#include "platform/World.h"

namespace ws {

// The ads object ("Ads", tagged "ads_obj") that the menu and level scenes carry: it answers
// the purchase messages; the ad manager joins it later.
GameObject& BuildAdsObject(World& world);

}  // namespace ws
