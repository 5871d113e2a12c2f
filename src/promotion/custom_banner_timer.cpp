/*
 * Runs the house banner as a coroutine that puts a randomly drawn catalogue slot on the strip at a
 * fixed interval. Enabling copies the catalogue into this object's own lists and then asks
 * on_btn_banner to start; that method checks the network, ad removal and CanShowCustomBanner, and
 * stops everything if one of them forbids the banner. The lists and rand share one slot number, so
 * open_link opens the link of the slot drawn last.
 */
#include "promotion/custom_banner_timer.h"

#include "platform/Random.h"
#include "platform/device/Application.h"
#include "promotion/BuildSettings.h"
#include "promotion/PromotionHelpers.h"
#include "startup/DebugLog.h"

namespace ws {

void custom_banner_timer::Register(Ops<custom_banner_timer>& ops) {
  // These strings are what a lookup by name such as promotion::CallNamed matches at run time, so
  // renaming one cuts off such callers without a compile error.
  ops.field("CanShowCustomBanner", &custom_banner_timer::CanShowCustomBanner)
      .field("banner_obj", &custom_banner_timer::banner_obj)
      .field("icon", &custom_banner_timer::icon)
      .field("game_name", &custom_banner_timer::game_name)
      .field("game_images", &custom_banner_timer::game_images)
      .field("game_names", &custom_banner_timer::game_names)
      .field("games_links", &custom_banner_timer::games_links)
      .field("rand", &custom_banner_timer::rand)
      .field("server_script", &custom_banner_timer::server_script)
      .field("ads_obj", &custom_banner_timer::ads_obj)
      .field("Called", &custom_banner_timer::Called)
      .add("on_btn_banner", &custom_banner_timer::on_btn_banner)
      .add("close_btn_banner", &custom_banner_timer::close_btn_banner)
      .add("disable_all", &custom_banner_timer::disable_all)
      .add("open_link", &custom_banner_timer::open_link);
}

// Slot numbers 1 to 16 are kept as they are and slot 0 is not read: with 10 catalogue images,
// slots 1 to 9 are looked at. A slot without an icon leaves the caller's entry alone, while one
// with an icon but no link or name gets empty strings, so no old text stays beside a new icon.
void TakeCatalogueSlots(World& world, Ref<Get_Data_From_Server>& server, std::vector<SpritePtr>& images,
                        std::vector<std::string>& links, std::vector<std::string>& names) {
  if (GameObject* ads = world.FindWithTag("ads_obj"))
    if (auto* s = ads->GetComponent<Get_Data_From_Server>()) server = s;
  Get_Data_From_Server* s = server.get();
  if (!s) return;
  for (size_t k = 1; k <= 16 && k < s->native_images.size(); ++k) {
    if (!s->native_images[k]) continue;
    if (images.size() <= k) images.resize(k + 1);
    if (links.size() <= k) links.resize(k + 1);
    if (names.size() <= k) names.resize(k + 1);
    images[k] = s->native_images[k];
    links[k] = k < s->native_links.size() ? s->native_links[k] : std::string();
    names[k] = k < s->native_names.size() ? s->native_names[k] : std::string();
  }
}

void custom_banner_timer::Awake() {
  gameObject().set_tag("custom_banner_timer");
  if (GameObject* ads = world().FindWithTag("ads_obj")) ads_obj = *ads;
}

void custom_banner_timer::Start() {
  if (!promotion::Reachable(world())) StopBanner();
}

void custom_banner_timer::OnEnable() {
  TakeCatalogueSlots(world(), server_script, game_images, games_links, game_names);
  if (CanShowCustomBanner) on_btn_banner();
}

// Called must be cleared along with the coroutines, or on_btn_banner would return early at the
// next enable and no rotation would start.
void custom_banner_timer::OnDisable() {
  Called = false;
  StopAllCoroutines();
}

void custom_banner_timer::StopBanner() {
  Called = false;
  StopAllCoroutines();
  disable_all();
}

void custom_banner_timer::on_btn_banner() {
  if (!promotion::Reachable(world()) || promotion::AdsRemoved(world()) || !CanShowCustomBanner) {
    StopBanner();
    return;
  }
  // Guards may call this repeatedly; while Called is set, a further call neither restarts the wait
  // nor adds a second rotation.
  if (Called) return;
  Called = true;
  StopAllCoroutines();
  rand = world().random().Range(1, 17);
  if (gameObject().activeInHierarchy()) StartCoroutine(rotation());
}

void custom_banner_timer::close_btn_banner() { StopBanner(); }

void custom_banner_timer::disable_all() {
  if (GameObject* b = banner_obj.get())
    b->SetActive(false);
  else if (world().app().isDebugBuild)
    world().log().Error("Banner obj not assigned");
}

void custom_banner_timer::open_link() {
  if (rand >= 0 && static_cast<size_t>(rand) < games_links.size())
    world().app().OpenURL(games_links[rand], world().log());
}

Routine custom_banner_timer::rotation() {
  while (true) {
    // Showing comes before waiting, so slots change at about 0, 6 and 12 seconds.
    show_cycle();
    co_await wait_seconds(kCycleSeconds);
    if (!gameObject().activeInHierarchy()) co_return;
  }
}

void custom_banner_timer::show_cycle() {
  GameObject* banner = banner_obj.get();
  if (!banner) {
    if (world().app().isDebugBuild) DebugLog(world(), "Banner obj not assigned");
    return;
  }
  banner->SetActive(true);
  const std::string own = catalogue::StoreLink(BuildSettings::Shipped().store_details_prefix, world().app().identifier);
  // A slot beyond the end of the links reads as an empty link instead of indexing out of range.
  auto link_of = [&](int k) { return static_cast<size_t>(k) < games_links.size() ? games_links[k] : std::string(); };
  int draws = 0;
  do {
    // Checked before each draw, so at most 16 draws are made in one cycle. Without the bound, a
    // catalogue whose links all equal this game's own would loop here forever and hold up the
    // frame.
    if (draws == promotion::kMaxRedraws) {
      // Every slot drawn links to this game: the banner keeps what it showed.
      world().Trace("redraw_bound_reached", {{"which", "banner"}, {"draws", draws}});
      return;
    }
    rand = world().random().Range(1, 17);
    ++draws;
  } while (link_of(rand) == own);
  const size_t k = static_cast<size_t>(rand);
  if (k < game_images.size() && game_images[k]) {
    const std::string name = k < game_names.size() ? game_names[k] : std::string();
    if (Image* i = icon.get()) i->sprite = game_images[k];
    if (Text* t = game_name.get()) t->text = name;
    world().Trace("banner_slot", {{"which", "banner"}, {"slot", rand}, {"name", name}});
  }
}

}  // namespace ws
