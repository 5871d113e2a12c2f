#include "scenes/AdsObject.h"

#include "ads/PurchaseHandler.h"

namespace ws {

GameObject& BuildAdsObject(World& world) {
  GameObject& ads = world.CreateObject("Ads");
  ads.set_tag("ads_obj");
  ads.AddComponent<PurchaseHandler>();
  return ads;
}

}  // namespace ws
