/*
 * Traces an interstitial request and forwards it to the AdManager on the given object. The trace
 * comes first, so a request that finds no ads object is still recorded.
 */
#include "ads/AdRequests.h"

#include "ads/AdManager.h"
#include "platform/World.h"

namespace ws {

const char* InterstitialName(INTERSTITIALTYPE t) {
  switch (t) {
    case INTERSTITIALTYPE::SettingsInterstitial: return "SettingsInterstitial";
    case INTERSTITIALTYPE::ExitInterstitial: return "ExitInterstitial";
    case INTERSTITIALTYPE::LevelStartInterstitial: return "LevelStartInterstitial";
    case INTERSTITIALTYPE::PauseInterstitial: return "PauseInterstitial";
    case INTERSTITIALTYPE::LevelEndInterstitial: return "LevelEndInterstitial";
    case INTERSTITIALTYPE::SimpleInterstitial: return "SimpleInterstitial";
  }
  // Reached by a value outside the enumerators, such as a number cast to the type.
  return "UnknownInterstitial";
}

void RequestInterstitial(World& world, ObjectRef ads_obj, INTERSTITIALTYPE occasion, bool date_check) {
  GameObject* ads = ads_obj.get();
  world.Trace("interstitial_requested", {{"occasion", InterstitialName(occasion)},
                                         {"date_check", date_check},
                                         {"ads_obj", ads != nullptr}});
  // An object without an AdManager ends the request as quietly as an empty reference does.
  if (AdManager* manager = ads ? ads->GetComponent<AdManager>() : nullptr) manager->ShowInterstitial(occasion, date_check);
}

}  // namespace ws
