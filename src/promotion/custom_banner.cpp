/*
 * Shows at most one banner object out of a fixed list and opens store pages for the buttons. Every
 * change goes through screen_change, which hides the whole list before it switches one random
 * entry on, so two banners never stay up together. Null entries are skipped when hiding, and
 * drawing one shows nothing.
 */
#include "promotion/custom_banner.h"

#include "platform/Random.h"
#include "platform/device/Application.h"
#include "promotion/BuildSettings.h"
#include "promotion/Catalogue.h"
#include "promotion/links.h"

namespace ws {

void custom_banner::Register(Ops<custom_banner>& ops) {
  ops.field("banners", &custom_banner::banners)
      .field("ads_Object", &custom_banner::ads_Object)
      .add("screen_change", &custom_banner::screen_change)
      .add("on_btn_banner", &custom_banner::on_btn_banner)
      .add("close_btn_banner", &custom_banner::close_btn_banner)
      .add("more_game_pressed_1", &custom_banner::more_game_pressed_1)
      .add("open_link", &custom_banner::open_link);
}

void custom_banner::OnEnable() {
  gameObject().set_tag("custom_banner");
  screen_change();
  if (GameObject* ads = world().FindWithTag("ads_obj")) ads_Object = *ads;
  // Enabling ends with every banner hidden, the one just drawn included; the next on_btn_banner
  // shows one.
  close_btn_banner();
}

void custom_banner::screen_change() {
  close_btn_banner();
  if (banners.empty()) return;
  // The draw indexes the list directly, so the empty list has to return before it.
  const int i = world().random().Range(0, static_cast<int>(banners.size()));
  if (GameObject* b = banners[static_cast<size_t>(i)].get()) b->SetActive(true);
}

void custom_banner::close_btn_banner() {
  for (const ObjectRef& b : banners)
    if (GameObject* o = b.get()) o->SetActive(false);
}

void custom_banner::more_game_pressed_1() { world().app().OpenURL(links::more_games_link1, world().log()); }

void custom_banner::open_link(const std::string& pkg_id) {
  world().app().OpenURL(catalogue::StoreLink(BuildSettings::Shipped().store_details_prefix, pkg_id), world().log());
}

}  // namespace ws
