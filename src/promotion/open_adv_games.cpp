/*
 * Builds the store address from the package id according to the platform the game is running on;
 * on an iPhone the id is appended to the App Store prefix exactly as given.
 */
#include "promotion/open_adv_games.h"

#include "platform/device/Application.h"
#include "promotion/BuildSettings.h"
#include "promotion/Catalogue.h"

namespace ws {

void open_adv_games::open_link(const std::string& pkg_id) {
  const BuildSettings& b = BuildSettings::Shipped();
  switch (world().app().platform) {
    case RuntimePlatform::Android:
    case RuntimePlatform::WindowsPlayer:
      world().app().OpenURL(catalogue::StoreLink(b.store_details_prefix, pkg_id), world().log());
      break;
    case RuntimePlatform::IPhonePlayer:
      world().app().OpenURL(b.ios_app_link_prefix + pkg_id, world().log());
      break;
    default:
      break;
  }
}

}  // namespace ws
