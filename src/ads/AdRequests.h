#pragma once
// What every behaviour that shows ads shares: its one-line helpers (show_ad_with_date_checker,
// show_ad_without_date_checker, Show_Banner, Hide_Banner) all end here, so an interstitial
// request is traced in one place whatever asked for it.
#include "ads/AdTypes.h"
#include "platform/Handle.h"

namespace ws {

class World;

// Asks the ad manager on `ads_obj` for an interstitial at `occasion`. An empty reference (no
// ads object in the scene) makes the call do nothing but the trace line.
void RequestInterstitial(World& world, ObjectRef ads_obj, INTERSTITIALTYPE occasion, bool date_check);

}  // namespace ws
