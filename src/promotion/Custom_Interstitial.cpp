/*
 * Shows one catalogue picture full screen and opens its store page when tapped. Slot pictures and
 * links are copied from the server component on the object tagged "ads_obj", and the server's
 * counter picks the slot to show. Closing through UI_Close_btn also starts the fetch of the next
 * picture, while close_btn only takes the picture down and lets the banner guard of an open panel
 * decide again. The static flag custom_ins_started is set while an interstitial is up.
 */
#include "promotion/Custom_Interstitial.h"

#include "platform/Random.h"
#include "platform/device/Application.h"
#include "promotion/BuildSettings.h"
#include "promotion/PromotionHelpers.h"

namespace ws {

// The flag is static and outlives any one component, so it is registered with StaticResets to be
// cleared there.
void Custom_Interstitial::ResetStatics() { custom_ins_started = false; }

// inst_images goes through a property because the list is held by shared pointer: reading gives a
// copy, and writing installs a new list, which ends any sharing with the server component.
// Show_Banner is bound through a wrapper that takes a plain int.
void Custom_Interstitial::Register(Ops<Custom_Interstitial>& ops) {
  ops.field("IsInGame", &Custom_Interstitial::IsInGame)
      .field("LevelStartPanel", &Custom_Interstitial::LevelStartPanel)
      .field("PausePanel", &Custom_Interstitial::PausePanel)
      .field("VictoryPanel", &Custom_Interstitial::VictoryPanel)
      .field("FailPanel", &Custom_Interstitial::FailPanel)
      .field("SettingsPanel", &Custom_Interstitial::SettingsPanel)
      .field("RateUsPanel", &Custom_Interstitial::RateUsPanel)
      .field("TimerImageObj", &Custom_Interstitial::TimerImageObj)
      .field("inst_bg", &Custom_Interstitial::inst_bg)
      .property("inst_images", &Custom_Interstitial::images_copy, &Custom_Interstitial::set_images_copy)
      .field("links", &Custom_Interstitial::links)
      .field("server_obj", &Custom_Interstitial::server_obj)
      .staticField("custom_ins_started", &Custom_Interstitial::custom_ins_started)
      .field("ads_obj", &Custom_Interstitial::ads_obj)
      .field("SelectedLink", &Custom_Interstitial::SelectedLink)
      .add("Show_Custom_Interstitial", &Custom_Interstitial::Show_Custom_Interstitial)
      .add("open_game", &Custom_Interstitial::open_game)
      .add("open_privacy", &Custom_Interstitial::open_privacy)
      .add("UI_Close_btn", &Custom_Interstitial::UI_Close_btn)
      .add("close_btn", &Custom_Interstitial::close_btn)
      .add("ShowBannerRespectively", &Custom_Interstitial::ShowBannerRespectively)
      .add("Show_Banner", &Custom_Interstitial::show_banner_named)
      .add("Hide_Banner", &Custom_Interstitial::Hide_Banner);
}

// The console reaches the flag before any house interstitial exists.
static const bool kCustom_InterstitialFieldsListed = (OpTableOf<Custom_Interstitial>(), true);

void Custom_Interstitial::Awake() {
  // set_inst_images_after_download finds this component by this tag, so new pictures cannot reach
  // it before the tag is set.
  gameObject().set_tag("inst_ads_object");
  if (GameObject* ads = world().FindWithTag("ads_obj")) {
    ads_obj = *ads;
    promotion::CallNamed(*ads, "KestrelAds", "LoadKestrelAds");
  }
  custom_ins_started = false;
  close_btn();
}

// The catalogue is taken again here as well as in OnEnable, because the server component sets its
// "ads_obj" tag and fills its lists in its own Start, which may come later than this object's
// OnEnable.
void Custom_Interstitial::Start() { take_catalogue(); }

void Custom_Interstitial::OnEnable() {
  take_catalogue();
  if (promotion::AdsRemoved(world()) || !promotion::Reachable(world())) close_btn();
}

// Copies only the slots that have a picture, so the others keep the picture and link this
// component already had. It can be repeated at any time.
void Custom_Interstitial::take_catalogue() {
  if (GameObject* ads = world().FindWithTag("ads_obj"))
    if (auto* server = ads->GetComponent<Get_Data_From_Server>()) server_obj = server;
  if (Get_Data_From_Server* server = server_obj.get()) {
    const auto& pictures = *server->Selected_Inst_images;
    for (size_t k = 1; k < pictures.size(); ++k) {
      if (!pictures[k]) continue;
      if (!inst_images) inst_images = std::make_shared<std::vector<TexturePtr>>(6);
      if (inst_images->size() <= k) inst_images->resize(k + 1);
      if (links.size() <= k) links.resize(k + 1);
      (*inst_images)[k] = pictures[k];
      // A slot with a picture but no link gets an empty link, not its old one;
      // Show_Custom_Interstitial then passes over the pair.
      links[k] = k < server->Selected_inst_links.size() ? server->Selected_inst_links[k] : std::string();
    }
  }
  // IsInGame is raised only when all six panel references resolve and at least one panel is
  // active. Nothing here lowers it again.
  const ObjectRef panels[] = {LevelStartPanel, PausePanel, VictoryPanel, FailPanel, SettingsPanel, RateUsPanel};
  bool all = true, any = false;
  for (const ObjectRef& p : panels) {
    GameObject* o = p.get();
    all = all && o;
    any = any || (o && o->activeInHierarchy());
  }
  if (all && any) IsInGame = true;
}

// Draws again while the slot links to the game itself. False when every draw up to the bound
// landed on the own link (a catalogue that only lists this game).
bool Custom_Interstitial::redraw_own_slot(int& k) {
  const std::string own = catalogue::StoreLink(BuildSettings::Shipped().store_details_prefix, world().app().identifier);
  // An out-of-range slot yields an empty link, which differs from the own link and ends the loop.
  // The empty string is static because the lambda returns a reference.
  auto link_of = [&](int slot) -> const std::string& {
    static const std::string none;
    return slot >= 0 && static_cast<size_t>(slot) < links.size() ? links[slot] : none;
  };
  for (int draws = 0; link_of(k) == own; ++draws) {
    // The bound is checked after the link, so the last permitted draw is still tested before
    // giving up.
    if (draws == promotion::kMaxRedraws) return false;
    k = world().random().Range(1, 6);
  }
  return true;
}

void Custom_Interstitial::Show_Custom_Interstitial() {
  if (!promotion::Reachable(world())) {
    close_btn();
    return;
  }
  // This is a copy: redrawing changes the slot shown now but leaves the server's counter, and so
  // its download order, as it was.
  int k = Get_Data_From_Server::inst_counter;
  if (!redraw_own_slot(k)) {
    // Nothing to show this time; the flag stays clear so the panels' slides do not wait on it.
    custom_ins_started = false;
    world().Trace("redraw_bound_reached", {{"which", "interstitial"}, {"draws", promotion::kMaxRedraws}});
    return;
  }
  if (GameObject* timer = TimerImageObj.get()) timer->SetActive(true);
  custom_ins_started = true;
  Hide_Banner();
  const size_t slot = static_cast<size_t>(k);
  TexturePtr picture = inst_images && slot < inst_images->size() ? (*inst_images)[slot] : nullptr;
  const std::string link = slot < links.size() ? links[slot] : std::string();
  RawImage* bg = inst_bg.get();
  // Picture and link change together or not at all, so a tap opens the page that belongs to the
  // picture on screen.
  if (picture && !link.empty()) {
    if (bg) bg->texture = picture;
    SelectedLink = link;
  }
  if (bg) bg->gameObject().SetActive(true);
  shown_slot_ = k;
  world().Trace("house_interstitial", {{"slot", k}, {"link", SelectedLink}, {"action", "shown"}});
}

void Custom_Interstitial::open_game() {
  world().Trace("house_interstitial",
                {{"slot", shown_slot_}, {"link", SelectedLink}, {"action", "clicked"}});
  world().app().OpenURL(SelectedLink, world().log());
  UI_Close_btn();
}

void Custom_Interstitial::open_privacy() {
  world().app().OpenURL(BuildSettings::Shipped().ad_privacy_link, world().log());
  UI_Close_btn();
}

// The player's way out, also taken after a tap on the picture or the privacy link. Unlike
// close_btn it clears the flag and starts the server on its next picture.
void Custom_Interstitial::UI_Close_btn() {
  custom_ins_started = false;
  // The reference may still be unset if the server object was not tagged when the catalogue was
  // last taken.
  if (!server_obj)
    if (GameObject* ads = world().FindWithTag("ads_obj"))
      if (auto* server = ads->GetComponent<Get_Data_From_Server>()) server_obj = server;
  world().Trace("house_interstitial",
                {{"slot", shown_slot_}, {"link", SelectedLink}, {"action", "closed"}});
  if (Get_Data_From_Server* server = server_obj.get()) StartCoroutine(server->set_the_next_server_inst_ad());
  close_btn();
}

void Custom_Interstitial::close_btn() {
  if (RawImage* bg = inst_bg.get()) bg->gameObject().SetActive(false);
  if (IsInGame)
    ShowBannerRespectively();
  else
    Hide_Banner();
}

// The first active panel in this order decides, even if it has no banner guard; the later ones are
// not looked at.
void Custom_Interstitial::ShowBannerRespectively() {
  for (const ObjectRef* p : {&LevelStartPanel, &PausePanel, &VictoryPanel, &FailPanel, &SettingsPanel, &RateUsPanel}) {
    GameObject* o = p->get();
    if (!o || !o->activeInHierarchy()) continue;
    // The panel's banner guard decides again, as it did when the panel came up.
    if (Behaviour* guard = promotion::BehaviourNamed(*o, "BannerHandlerScript")) guard->OnEnable();
    return;
  }
  Hide_Banner();
}

}  // namespace ws
