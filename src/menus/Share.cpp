/*
 * Opens the share sheet with a headline, a subject and a text that ends in the rating link.
 */
#include "menus/Share.h"

#include "platform/device/Application.h"

#include "platform/share/ShareSheet.h"
#include "promotion/links.h"

namespace ws {

namespace {
constexpr const char* kHeadline = "Wavestrike";
constexpr const char* kSubject = "Real awesome game";
// The trailing space keeps the link, appended directly, apart from the last word.
constexpr const char* kTextBeforeLink = "Try this game as a challenge ";
}  // namespace

void Share::share_game() {
  if (world().app().platform != RuntimePlatform::Android) return;
  OpenShareSheet(world(), {kHeadline, kSubject, kTextBeforeLink + links::rate_us_link});
}

void Share::Register(Ops<Share>& ops) { ops.add("share_game", &Share::share_game); }

}  // namespace ws
