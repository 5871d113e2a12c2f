#include "scenes/AdsObject.h"

#include "ads/PurchaseHandler.h"
#include "menus/Share.h"
#include "promotion/links.h"

namespace ws {

GameObject& BuildAdsAndLinks(World& world) {
  GameObject& ads = world.CreateObject("Ads");
  ads.set_tag("ads_obj");
  ads.AddComponent<PurchaseHandler>();
  GameObject& shared = world.CreateObject("Links");
  shared.AddComponent<links>();
  shared.AddComponent<Share>();
  return ads;
}

}  // namespace ws
