/*
 * Fills the shared store links that other behaviours read as statics. ResetStatics gives the
 * starting values from the build settings, and choose_links then overwrites them from the object's
 * fields; privacy_link is set by the reset alone.
 */
#include "promotion/links.h"

#include "platform/device/Application.h"

namespace ws {

void links::Register(Ops<links>& ops) {
  ops.field("plate_form", &links::plate_form)
      .field("android_app_link", &links::android_app_link)
      .field("android_more_games", &links::android_more_games)
      .field("ios_rate_app", &links::ios_rate_app)
      .field("ios_more_app", &links::ios_more_app)
      .field("amazon_app_link", &links::amazon_app_link)
      .field("amazon_more_games", &links::amazon_more_games)
      .field("ios_app_link_prefix", &links::ios_app_link_prefix)
      .staticField("rate_us_link", &links::rate_us_link)
      .staticField("more_games_link", &links::more_games_link)
      .staticField("more_games_link1", &links::more_games_link1)
      .staticField("privacy_link", &links::privacy_link);
}

// Evaluated for its side effect: OpTableOf runs during static initialisation, before any links
// object exists, and the comma expression merely supplies the bool.
static const bool klinksFieldsListed = (OpTableOf<links>(), true);

void links::ResetStatics() {
  const BuildSettings& b = BuildSettings::Shipped();
  rate_us_link.clear();
  more_games_link.clear();
  more_games_link1 = b.android_more_games;
  privacy_link = b.privacy_link;
}

void links::Awake() {
  for (const std::string& e : BuildSettings::Shipped().errors) world().log().Error(e);
  choose_links();
}

void links::Start() { choose_links(); }

// The iPhone test comes last because it overrides whichever store plate_form chose. In the amazon
// case elsewhere, more_games_link1 is not assigned and keeps its earlier value, after a reset the
// build's android_more_games.
void links::choose_links() {
  if (plate_form == game_for::amazon) {
    rate_us_link = amazon_app_link;
    more_games_link = amazon_more_games;
  } else {
    rate_us_link = android_app_link;
    more_games_link = android_more_games;
    more_games_link1 = android_more_games;
  }
  if (world().app().platform == RuntimePlatform::IPhonePlayer) {
    rate_us_link = ios_app_link_prefix + ios_rate_app;
    more_games_link = ios_app_link_prefix + ios_more_app;
    more_games_link1 = more_games_link;
  }
}

}  // namespace ws
