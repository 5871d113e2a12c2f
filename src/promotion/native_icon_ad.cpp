/*
 * Rotates one icon and its name through randomly drawn catalogue slots for as long as the object
 * stays active. Enabling needs a reachable network and an object tagged ads_obj, otherwise the
 * object switches itself off; with both, it copies the catalogue slots and starts the coroutine.
 * The lists and rand share one slot number, which open_link uses to open the link drawn last.
 */
#include "promotion/native_icon_ad.h"

#include "platform/Random.h"
#include "platform/device/Application.h"
#include "promotion/BuildSettings.h"
#include "promotion/PromotionHelpers.h"
#include "promotion/custom_banner_timer.h"
#include "startup/DebugLog.h"

namespace ws {

void native_icon_ad::Register(Ops<native_icon_ad>& ops) {
  ops.field("icon", &native_icon_ad::icon)
      .field("game_name", &native_icon_ad::game_name)
      .field("game_images", &native_icon_ad::game_images)
      .field("game_names", &native_icon_ad::game_names)
      .field("games_links", &native_icon_ad::games_links)
      .field("server_script", &native_icon_ad::server_script)
      .field("rand", &native_icon_ad::rand)
      .add("open_link", &native_icon_ad::open_link)
      .add("open_sponsored_link", &native_icon_ad::open_sponsored_link);
}

void native_icon_ad::OnEnable() {
  if (!promotion::Reachable(world())) {
    gameObject().SetActive(false);
    return;
  }
  if (!world().FindWithTag("ads_obj"))
    gameObject().SetActive(false);
  else
    TakeCatalogueSlots(world(), server_script, game_images, games_links, game_names);
  // The object may have switched itself off just above, and then no rotation must be started on
  // it.
  if (gameObject().activeInHierarchy()) StartCoroutine(rotation());
}

void native_icon_ad::open_link() {
  if (rand >= 0 && static_cast<size_t>(rand) < games_links.size())
    world().app().OpenURL(games_links[rand], world().log());
}

void native_icon_ad::open_sponsored_link() {
  world().app().OpenURL(BuildSettings::Shipped().ad_privacy_link, world().log());
}

Routine native_icon_ad::rotation() {
  const std::string own = catalogue::StoreLink(BuildSettings::Shipped().store_details_prefix, world().app().identifier);
  while (true) {
    rand = world().random().Range(1, 17);
    const size_t k = static_cast<size_t>(rand);
    // Ends the coroutine instead of drawing again, so one empty slot stops the rotation; OnEnable
    // starts it anew after copying the catalogue again.
    if (k >= game_images.size() || !game_images[k]) co_return;  // until the next enable
    if (Image* i = icon.get()) {
      const std::string link = k < games_links.size() ? games_links[k] : std::string();
      // A draw of this game's own link leaves icon and name as they were, and the next draw comes
      // only after the usual wait.
      if (link != own) {
        i->sprite = game_images[k];
        if (Text* t = game_name.get()) t->text = k < game_names.size() ? game_names[k] : std::string();
        world().Trace("banner_slot", {{"which", "icon"}, {"slot", rand}, {"name", k < game_names.size() ? game_names[k] : std::string()}});
      }
    } else if (world().app().isDebugBuild) {
      DebugLog(world(), "Icon or game name " + gameObject().name + " is not assigned");
    }
    co_await wait_seconds(kCycleSeconds);
    if (!gameObject().activeInHierarchy()) co_return;
  }
}

}  // namespace ws
