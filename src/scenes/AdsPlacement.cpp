/*
 * Puts ad behaviours onto panels that the scene builders have already made. The Place functions
 * look panels up by path and skip absent ones, so they must run once the panels exist. They share
 * a few helpers: RewardedButton makes a button and binds its press to a reward_video_interface,
 * whose role flags the caller then sets; Guard attaches a banner rule to a panel; Hidden builds an
 * inactive panel for a reward. The house banner comes separately, through SetHouseBannerOfGuards,
 * which walks the object tree and hands it to the guards it finds.
 */
#include "scenes/AdsPlacement.h"

#include <fmt/format.h>

#include "ads/AdLabel.h"
#include "ads/AdManager.h"
#include "ads/Ads_Count_Analytics.h"
#include "ads/BannerHandlerScript.h"
#include "ads/KestrelAds.h"
#include "ads/MainMenu_Start_Analytics.h"
#include "ads/Level_Fail_Analytics.h"
#include "ads/can_enable.h"
#include "ads/check.h"
#include "ads/level_Start_analytics.h"
#include "ads/level_complete_analytics.h"
#include "ads/read_date.h"
#include "ads/reward_video_interface.h"
#include "platform/Binding.h"
#include "platform/animation/Animator.h"
#include "promotion/BuildSettings.h"
#include "scenes/LoadingPanel.h"

namespace ws {

namespace {

using namespace scene_ui;

// Feeds both HowManyAds and the starting progress text in PlaceMenuAds, so the two agree: with 3
// the label begins as "0/3".
constexpr int kVideosPerWeapon = 3;

// The panel is switched off once its background and text are in place. What callers add
// afterwards, such as a close button, joins a panel that is already inactive.
GameObject& Hidden(World& world, const std::string& name, GameObject& parent, const std::string& text) {
  GameObject& p = Element(world, name, &parent);
  Picture(world, "Background", &p);
  Label(world, "Text", &p, text);
  p.SetActive(false);
  return p;
}

// A panel that only closes itself.
void Closable(World& world, GameObject& panel) {
  Button& close = MakeButton(world, "Close", &panel, "OK");
  // The listener keeps an ObjectRef and resolves it at each press instead of capturing the panel
  // reference; a null result makes the press do nothing.
  ObjectRef p = panel;
  close.onClick.AddListener([p] {
    if (GameObject* o = p.get()) o->SetActive(false);
  });
}

// Takes null so that callers can pass a FindChild result straight in, as PlaceLevelAds does for
// StartPanel and PausePanel.
void Guard(GameObject* panel, BANNEROPTION option, BANNERTYPE type = BANNERTYPE::SimpleBanner) {
  if (!panel) return;
  auto& g = panel->AddComponent<BannerHandlerScript>();
  g.MyBannerOption = option;
  g.MyBannerTypeToShow = type;
}

// Null is accepted here too, so a panel without a remove-ads button needs no check at the call.
void RemoveButtonGuard(GameObject* button) {
  if (button) button->AddComponent<can_enable>().is_remove_button = true;
}

// The item store's two free items, in the menu and in the level alike.
void FreeItems(World& world, GameObject* store) {
  if (!store) return;
  GameObject& header = *store;
  RewardedButton(world, "FreeMedicKit", header, "+1 medic kit (video)").ifMedicKit = true;
  RewardedButton(world, "FreeAirStrike", header, "+1 air strike (video)").IfAirstrike = true;
}

// The gift panel and its amount label come first because the rewarded button's behaviour is given
// references to both.
void CoinGift(World& world, GameObject* coin_store) {
  if (!coin_store) return;
  GameObject& gift = Hidden(world, "FreeCoinsPanel", *coin_store, "You got coins");
  Text& amount = ValueLabel(world, "Coins", &gift, "0");
  auto& b = RewardedButton(world, "FreeCoins", *coin_store, "Free coins (video)");
  b.is_any_panel_to_enable = true;
  b.panel_to_enable_for_reward = gift;
  b.coins_text = amount;
  Button& ok = MakeButton(world, "Close", &gift, "OK");
  // Closing goes through panel_close_button on the rewarded behaviour, unlike the panels that
  // Closable hides directly. A plain hide here would bypass that method.
  ok.onClick.persistent.push_back(Binding::Make(b, "panel_close_button"));
}

}  // namespace

// The behaviour sits on the button's own object. Every rewarded button is bound to
// double_coins_pressed, whatever its role, so the flags set on the returned reference are what
// tell the roles apart. The binding names the method by string, which must change along with the
// method.
reward_video_interface& RewardedButton(World& world, std::string name, GameObject& parent, std::string caption) {
  Button& b = MakeButton(world, std::move(name), &parent, std::move(caption));
  auto& r = b.gameObject().AddComponent<reward_video_interface>();
  b.onClick.persistent.push_back(Binding::Make(r, "double_coins_pressed"));
  return r;
}

GameObject& BuildAdsObject(World& world) {
  GameObject& ads = world.CreateObject("Ads");
  ads.set_tag("ads_obj");
  // The adapter first: the manager takes it, and starts it, as it wakes.
  ads.AddComponent<KestrelAds>().GameId = BuildSettings::Shipped().kestrel_game_id;
  ads.AddComponent<AdManager>();
  ads.AddComponent<Ads_Count_Analytics>();
  ads.AddComponent<read_date>();
  return ads;
}

// Walks depth first with its own stack. The visiting order does not matter, since each guard gets
// the same reference, and an object with several guards has all of them set. Guards added after
// this call are not reached, so the Place functions have to run before it.
void SetHouseBannerOfGuards(World& world, ObjectRef banner) {
  std::vector<GameObject*> todo = world.Roots();
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    if (!o) continue;
    for (auto* g : o->GetComponents<BannerHandlerScript>()) g->banner_script = banner;
    for (size_t i = 0; i < o->childCount(); ++i) todo.push_back(o->child(i));
  }
}

// Looks for Canvas/StartupLoading, so BuildFirstScene calls this after building that panel.
void PlaceFirstSceneAds(World& world) {
  if (GameObject* loading = world.Find("Canvas/StartupLoading")) Guard(loading, BANNEROPTION::HideBanner);
}

void PlaceMenuAds(World& world) {
  world.CreateObject("Analytics").AddComponent<MainMenu_Start_Analytics>();

  // The main panel: a free spin, the settings button's ad marker, the play button's nudge.
  if (GameObject* main = world.Find("Canvas/MainMenu")) {
    // Finding Canvas/MainMenu already implies a Canvas, which is why that lookup is dereferenced
    // directly. The wheel hangs under the canvas and not under the main panel.
    GameObject& wheel = Hidden(world, "SpinWheel", *world.Find("Canvas"), "Spin the wheel!");
    Closable(world, wheel);
    auto& spin = RewardedButton(world, "FreeSpin", *main, "Free spin (video)");
    spin.FreeSpin = true;
    spin.RewardSpin = wheel;
    if (GameObject* settings = main->FindChild("Settings")) {
      GameObject& mark = Element(world, "AdMark", settings);
      mark.AddComponent<Text>().text = "AD";
      mark.AddComponent<AdLabel>();
    }
    if (GameObject* play = main->FindChild("Play")) {
      play->AddComponent<Animator>();
      play->AddComponent<check>();
    }
    RemoveButtonGuard(main->FindChild("RemoveAds"));
    Guard(main, BANNEROPTION::ShowBanner, BANNERTYPE::MainMenuBanner);
  }
  if (GameObject* settings = world.Find("Canvas/Settings")) Guard(settings, BANNEROPTION::ShowBanner);
  if (GameObject* rate = world.Find("Canvas/RateUs")) Guard(rate, BANNEROPTION::ShowBanner);

  // One more level for a video, on the level selection.
  if (GameObject* selection = world.Find("Canvas/LevelSelection")) {
    GameObject& done = Hidden(world, "LevelUnlockedPanel", *world.Find("Canvas"), "A new level is open");
    Closable(world, done);
    auto& unlock = RewardedButton(world, "UnlockLevel", *selection, "Unlock a level (video)");
    unlock.IsUnlockLevels = true;
    unlock.panel_to_enable_for_reward = done;
    unlock.LevelSelection = *selection;
    Guard(selection, BANNEROPTION::ShowBanner, BANNERTYPE::LevelSelectionBanner);
  }

  // Every weapon for sale can also be won with a few videos.
  if (GameObject* weapons = world.Find("Canvas/WeaponSelection/Weapons")) {
    GameObject& won = Hidden(world, "WeaponUnlockedPanel", *world.Find("Canvas"), "New weapon unlocked");
    Closable(world, won);
    // The new buttons go under each view's Locked child and not under weapons itself, so the child
    // list being walked does not change.
    for (size_t i = 0; i < weapons->childCount(); ++i) {
      GameObject* view = weapons->child(i);
      GameObject* locked = view->FindChild("Locked");
      int number = 0;
      // A view gets a button only if it has a Locked child and a name with a number: "Weapon3"
      // makes sscanf return 1 and sets number to 3, while plain "Weapon" yields no number and is
      // skipped.
      if (!locked || std::sscanf(view->name.c_str(), "Weapon%d", &number) != 1) continue;
      auto& b = RewardedButton(world, "VideoButton", *locked, "Watch videos");
      b.IsUnlockCarsOrWeapons = true;
      b.num = number;
      b.HowManyAds = kVideosPerWeapon;
      b.NumberText = ValueLabel(world, "Progress", &b.gameObject(), fmt::format("0/{}", kVideosPerWeapon));
      b.panel_to_enable_for_reward = won;
      // The won panel is shared by all the weapons, so each video button adds its own binding to
      // the one Close button, next to the listener from Closable. Four matching views give four
      // bindings.
      Button* close = won.FindChild("Close")->GetComponent<Button>();
      close->onClick.persistent.push_back(Binding::Make(b, "Weaponpanel_close_button"));
    }
  }

  FreeItems(world, world.Find("Canvas/ItemStore/Header"));
  CoinGift(world, world.Find("Canvas/CoinStore"));
  RemoveButtonGuard(world.Find("Canvas/CoinStore/RemoveAdsButton"));
  if (GameObject* loading = world.Find("LoadingPanel")) Guard(loading, BANNEROPTION::HideBanner);
}

void PlaceLevelAds(World& world) {
  GameObject* gui = world.Find("InGameGUI");
  // Without InGameGUI nothing is placed, and that includes the LoadingPanel guard at the end.
  if (!gui) return;
  gui->AddComponent<level_Start_analytics>();
  gui->AddComponent<level_complete_analytics>();
  gui->AddComponent<Level_Fail_Analytics>();

  if (GameObject* won = gui->FindChild("LevelSuccessPanel")) {
    RewardedButton(world, "DoubleCoins", *won, "Double coins (video)").is_double_coins = true;
    RemoveButtonGuard(won->FindChild("RemoveAds"));
    Guard(won, BANNEROPTION::ShowBanner, BANNERTYPE::LevelEndBanner);
    if (GameObject* rate = won->FindChild("RateUsPanel")) Guard(rate, BANNEROPTION::ShowBanner);
  }
  if (GameObject* lost = gui->FindChild("LevelFailPanel")) {
    RewardedButton(world, "Revive", *lost, "Revive (video)").revive_functionality = true;
    // RevivePanel is a button like Revive, despite its name; the flag gives it a different role.
    RewardedButton(world, "RevivePanel", *lost, "Second chance (video)").IsRevivePanel = true;
    RemoveButtonGuard(lost->FindChild("RemoveAds"));
    Guard(lost, BANNEROPTION::ShowBanner, BANNERTYPE::LevelEndBanner);
  }
  // Out of ammo: a small offer on the controls, gone as soon as no video is ready.
  if (GameObject* controls = gui->FindChild("GamePlayCanvas")) {
    // Made with Element and not switched off here, unlike the panels from Hidden. The button is
    // given the offer, its own parent, as the panel to turn off.
    GameObject& offer = Element(world, "GetAmmoPanel", controls);
    Label(world, "Text", &offer, "More ammo?");
    auto& ammo = RewardedButton(world, "GetAmmo", offer, "Get ammo (video)");
    ammo.IsGetAmmoButton = true;
    ammo.PanelToOffAfterAd_GetAmmo = offer;
  }
  FreeItems(world, world.Find("InGameGUI/StorePanel/Header"));
  CoinGift(world, world.Find("InGameGUI/CoinStore"));
  RemoveButtonGuard(world.Find("InGameGUI/CoinStore/RemoveAdsButton"));

  Guard(gui->FindChild("StartPanel"), BANNEROPTION::ShowBanner, BANNERTYPE::LevelLoadBanner);
  Guard(gui->FindChild("PausePanel"), BANNEROPTION::ShowBanner, BANNERTYPE::PauseBanner);
  if (GameObject* loading = world.Find("LoadingPanel")) Guard(loading, BANNEROPTION::HideBanner);
}

}  // namespace ws
