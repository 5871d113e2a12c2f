#include "scenes/Promotion.h"

#include "platform/Binding.h"
#include "promotion/BuildSettings.h"
#include "promotion/Custom_Interstitial.h"
#include "promotion/Get_Data_From_Server.h"
#include "promotion/ServerCalling.h"
#include "promotion/custom_banner.h"
#include "promotion/custom_banner_timer.h"
#include "scenes/AdsPlacement.h"
#include "promotion/make_active_any_way.h"
#include "promotion/native_icon_ad.h"
#include "promotion/open_adv_games.h"
#include "promotion/rate_us_check.h"
#include "promotion/rate_us_panel.h"
#include "promotion/test.h"
#include "scenes/LoadingPanel.h"

namespace ws {

namespace {

using namespace scene_ui;

// The house ads' own slot contents before any catalogue reaches them: the built-in catalogue.
void FillSlots(std::vector<SpritePtr>& images, std::vector<std::string>& links, std::vector<std::string>& names) {
  const BuiltinCatalogue& b = BuiltinCatalogue::Shipped();
  catalogue::Text text;
  std::string why;
  if (!catalogue::Read(b.text, BuildSettings::Shipped().store_details_prefix, text, why)) return;
  std::vector<SpritePtr> icons = catalogue::CutIcons(b.icons);
  for (int k = 1; k <= catalogue::kIconSlots; ++k) {
    images[k] = icons[k];
    links[k] = text.links[k];
    names[k] = text.names[k];
  }
}

// The full-screen picture with its store tap, close, privacy and timer marks; the behaviour
// sits on an object of its own that stays active, so the ad manager always finds it.
Custom_Interstitial& HouseInterstitial(World& world) {
  GameObject& root = Element(world, promotion_scene::kHouseAd, nullptr);
  root.AddComponent<Canvas>().sortingOrder = 50;
  auto& inst = root.AddComponent<Custom_Interstitial>();
  GameObject& picture = Element(world, "Picture", &root);
  auto& bg = picture.AddComponent<RawImage>();
  Bind(picture.AddComponent<Button>(), inst, "open_game");
  Bind(MakeButton(world, "Close", &picture, "X", Caption::Value), inst, "UI_Close_btn");
  Bind(MakeButton(world, "Privacy", &picture, "Privacy"), inst, "open_privacy");
  GameObject& timer = Element(world, "Timer", &picture);
  ValueLabel(world, "Text", &timer, "5");
  timer.SetActive(false);
  picture.SetActive(false);
  inst.inst_bg = bg;
  inst.TimerImageObj = timer;
  const BuiltinCatalogue& builtin = BuiltinCatalogue::Shipped();
  *inst.inst_images = builtin.house;
  catalogue::Text text;
  std::string why;
  if (catalogue::Read(builtin.text, BuildSettings::Shipped().store_details_prefix, text, why))
    inst.links.assign(text.inst_links.begin(), text.inst_links.end());
  if (GameObject* ads = world.FindWithTag("ads_obj"))
    root.AddComponent<ServerCalling>().server_script = ads->GetComponent<Get_Data_From_Server>();
  return inst;
}

custom_banner_timer& HouseBanner(World& world) {
  GameObject& root = Element(world, promotion_scene::kHouseBanner, nullptr);
  root.AddComponent<Canvas>().sortingOrder = 40;
  GameObject& strip = Element(world, "Banner", &root);
  Image& icon = Picture(world, "Icon", &strip);
  Text& name = Label(world, "Name", &strip, "");
  Label(world, "Ad", &strip, "Ad");
  auto& banner = root.AddComponent<custom_banner_timer>();
  Bind(strip.AddComponent<Button>(), banner, "open_link");
  Bind(MakeButton(world, "Close", &strip, "X", Caption::Value), banner, "close_btn_banner");
  // A dark strip (the scene layout puts it along the foot of the screen) with a small ad mark.
  Image& sheet = strip.AddComponent<Image>();
  sheet.color = kPanelColor;
  sheet.flat = true;
  if (GameObject* mark = strip.FindChild("Ad")) mark->GetComponent<Text>()->fontSize = 16;
  strip.SetActive(false);
  banner.banner_obj = strip;
  banner.icon = icon;
  banner.game_name = name;
  FillSlots(banner.game_images, banner.games_links, banner.game_names);
  return banner;
}

void RateOrMore(World& world, GameObject& parent) {
  Button& b = MakeButton(world, "RateOrMore", &parent, "Rate us");
  auto& check = b.gameObject().AddComponent<rate_us_check>();
  check.icon = Picture(world, "Icon", &b.gameObject());
  check.rate_us = NamedSprite("rate_us");
  check.more_Games = NamedSprite("more_games");
  check.icon->sprite = check.rate_us;
  Bind(b, check, "call_listner");  // replaced by the behaviour's own when it wakes
}

}  // namespace

Get_Data_From_Server& AddCatalogue(World& world, GameObject& ads) {
  auto& server = ads.AddComponent<Get_Data_From_Server>();
  const BuiltinCatalogue& builtin = BuiltinCatalogue::Shipped();
  for (const std::string& e : builtin.errors) world.log().Error(e);
  server.MyTextFile = builtin.text;
  server.MyIcons = builtin.icons;
  server.account_is = Account{BuildSettings::Shipped().promotion_account};
  return server;
}

void BuildMenuPromotion(World& world, GameObject& canvas, GameObject& main_panel, GameObject& rate_prompt,
                        GameObject* upgrade_panel) {
  HouseInterstitial(world);
  // The panels' banner guards start and stop this banner.
  SetHouseBannerOfGuards(world, HouseBanner(world).gameObject());

  GameObject& icon_obj = Element(world, "IconAd", &main_panel);
  auto& icon = icon_obj.AddComponent<native_icon_ad>();
  icon.icon = Picture(world, "Icon", &icon_obj);
  icon.game_name = Label(world, "Name", &icon_obj, "");
  FillSlots(icon.game_images, icon.games_links, icon.game_names);
  Bind(icon_obj.AddComponent<Button>(), icon, "open_link");
  Bind(MakeButton(world, "Sponsored", &icon_obj, "i", Caption::Value), icon, "open_sponsored_link");

  // The ad mark beside the icon stays on while ads run.
  Text& mark = Label(world, "AdMark", &main_panel, "Ad");
  main_panel.AddComponent<make_active_any_way>().gameobject_must_need_active = mark.gameObject();

  RateOrMore(world, main_panel);

  // The exit prompt's three answers, each its own operation of the panel: Quit only leaves
  // (it is not an answer to the rate question), Rate opens the page and goes back to the menu.
  auto& prompt = rate_prompt.AddComponent<rate_us_panel>();
  prompt.mainmenuPanel = main_panel;
  Bind(MakeButton(world, "Rate", &rate_prompt, "Rate"), prompt, "rate_us_pressed");
  Bind(MakeButton(world, "Quit", &rate_prompt, "Quit"), prompt, "close_main_menu_pressed");
  Bind(MakeButton(world, "Back", &rate_prompt, "Back"), prompt, "open_mainmenu_pressed");

  // The banner set the weapon upgrades switch between, each banner one of the maker's games.
  GameObject& set = Element(world, promotion_scene::kBannerSet, nullptr);
  auto& banners = set.AddComponent<custom_banner>();
  auto& opener = set.AddComponent<open_adv_games>();
  const char* games[] = {"com.wavestrike.ashfieldconvoy", "com.wavestrike.glasswingace", "com.wavestrike.quillbyquest"};
  for (int i = 0; i < 3; ++i) {
    Button& b = MakeButton(world, "Banner" + std::to_string(i + 1), &set, games[i], Caption::Value);
    Bind(b, opener, "open_link", std::string(games[i]));
    banners.banners.push_back(b.gameObject());
  }
  Bind(MakeButton(world, "MoreGames", &set, "More games"), banners, "more_game_pressed_1");

  if (upgrade_panel) {
    Text& zoom = Label(world, "ZoomLevel", upgrade_panel, "");
    upgrade_panel->AddComponent<promo::test>().zoom_level_text = zoom;
  }
  (void)canvas;
}

void BuildLevelPromotion(World& world, GameObject& gui_obj) {
  Custom_Interstitial& inst = HouseInterstitial(world);
  auto panel = [&](const char* path) -> ObjectRef {
    GameObject* o = gui_obj.FindChild(path);
    return o ? ObjectRef(*o) : ObjectRef();
  };
  inst.LevelStartPanel = panel("StartPanel");
  inst.PausePanel = panel("PausePanel");
  inst.VictoryPanel = panel("LevelSuccessPanel");
  inst.FailPanel = panel("LevelFailPanel");
  inst.SettingsPanel = panel("StorePanel");  // the level has no settings: its item store stands in
  if (GameObject* success = gui_obj.FindChild("LevelSuccessPanel")) {
    if (GameObject* rate = success->FindChild("RateUsPanel")) {
      inst.RateUsPanel = *rate;
      auto& panel = rate->AddComponent<rate_us_panel>();
      Bind(MakeButton(world, "Rate", rate, "Rate"), panel, "rate_us_ingame_pressed");
      Bind(MakeButton(world, "Close", rate, "Close"), panel, "close_ingame_pressed");
    }
    RateOrMore(world, *success);
  }
  // The panels' banner guards start and stop this banner.
  SetHouseBannerOfGuards(world, HouseBanner(world).gameObject());
}

}  // namespace ws
