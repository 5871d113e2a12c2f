/*
 * Extends the ads object from BuildAdsObject with the purchase handler and then the catalogue, and
 * creates a second object for links, sharing and the more-games account. Only the ads object is
 * returned to the caller.
 */
#include "scenes/AdsObject.h"

#include "ads/PurchaseHandler.h"
#include "menus/Share.h"
#include "promotion/links.h"
#include "scenes/AdsPlacement.h"
#include "promotion/remote_more_games_global.h"
#include "promotion/BuildSettings.h"
#include "scenes/Promotion.h"

namespace ws {

GameObject& BuildAdsAndLinks(World& world) {
  GameObject& ads = BuildAdsObject(world);
  ads.AddComponent<PurchaseHandler>();
  AddCatalogue(world, ads);
  GameObject& shared = world.CreateObject("Links");
  shared.AddComponent<links>();
  shared.AddComponent<Share>();
  shared.AddComponent<remote_more_games_global>().account_name_is =
      remote_more_games_global::account_is{BuildSettings::Shipped().more_games_account};
  return ads;
}

}  // namespace ws
