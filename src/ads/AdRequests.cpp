#include "ads/AdRequests.h"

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
  return "UnknownInterstitial";
}

// The ad manager arrives with the advertising work; until then a request is only traced.
void RequestInterstitial(World& world, ObjectRef ads_obj, INTERSTITIALTYPE occasion, bool date_check) {
  world.Trace("interstitial_requested", {{"occasion", InterstitialName(occasion)},
                                         {"date_check", date_check},
                                         {"ads_obj", static_cast<bool>(ads_obj.get())}});
}

}  // namespace ws
