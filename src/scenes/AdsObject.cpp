#include "scenes/AdsObject.h"

#include "ads/PurchaseHandler.h"
#include "menus/Share.h"
#include "promotion/links.h"
#include "scenes/AdsPlacement.h"

namespace ws {

GameObject& BuildAdsAndLinks(World& world) {
  GameObject& ads = BuildAdsObject(world);
  ads.AddComponent<PurchaseHandler>();
  GameObject& shared = world.CreateObject("Links");
  shared.AddComponent<links>();
  shared.AddComponent<Share>();
  return ads;
}

}  // namespace ws
