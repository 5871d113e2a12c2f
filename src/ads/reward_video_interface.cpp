/*
 * Offers, requests and pays the reward of one video button whose role is set by flags. OnEnable
 * runs CheckVideo, which looks up the ads object and shows or hides the roles it handles by
 * whether a video is ready. A press asks the ad manager for a video and leaves this object there;
 * VideoAdCompleted then pays the first role whose flag is set. Several repeatable rewards start a
 * one-second poll of CheckVideo, which runs until OnMe shows the button and cancels it.
 */
#include "ads/reward_video_interface.h"

#include <fmt/format.h>

#include "ads/AdManager.h"
#include "hud/InGameGUI.h"
#include "hud/show_values.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/device/Application.h"
#include "startup/SavedKeys.h"

namespace ws {

namespace {

// One name serves the registration, InvokeRepeating and CancelInvoke; if they differed, the poll
// would not start or could not be stopped.
constexpr const char* kCheckOp = "CheckVideo";
constexpr double kRecheckSeconds = 1;

// Adds to a saved counter, a missing key counting as 0. The sum is made in 64 bits and clamped
// before it is stored, so 2147483600 plus 100 is saved as 2147483647 instead of wrapping to a
// negative number.
void add_saved(SettingsStore& prefs, const std::string& key, int amount) {
  const long long sum = static_cast<long long>(prefs.GetInt(key, 0)) + amount;
  prefs.SetInt(key, static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

}  // namespace

void reward_video_interface::Register(Ops<reward_video_interface>& ops) {
  ops.add("double_coins_pressed", &reward_video_interface::double_coins_pressed)
      .add("VideoAdCompleted", &reward_video_interface::VideoAdCompleted)
      .add("OnMe", &reward_video_interface::OnMe)
      .add("OffMe", &reward_video_interface::OffMe)
      .add("panel_close_button", &reward_video_interface::panel_close_button)
      .add("Weaponpanel_close_button", &reward_video_interface::Weaponpanel_close_button)
      .add("OffPanelIfAdGetAmmoNotAvailable", &reward_video_interface::OffPanelIfAdGetAmmoNotAvailable)
      .add(kCheckOp, &reward_video_interface::CheckVideo);
  ops.field("FreeSpin", &reward_video_interface::FreeSpin)
      .field("RewardSpin", &reward_video_interface::RewardSpin)
      .field("IsRevivePanel", &reward_video_interface::IsRevivePanel)
      .field("ifMedicKit", &reward_video_interface::ifMedicKit)
      .field("IfAirstrike", &reward_video_interface::IfAirstrike)
      .field("HowManyAds", &reward_video_interface::HowManyAds)
      .field("NumberText", &reward_video_interface::NumberText)
      .field("num", &reward_video_interface::num)
      .field("is_double_coins", &reward_video_interface::is_double_coins)
      .field("is_any_panel_to_enable", &reward_video_interface::is_any_panel_to_enable)
      .field("revive_functionality", &reward_video_interface::revive_functionality)
      .field("random_coins_or_not", &reward_video_interface::random_coins_or_not)
      .field("how_much_coins_to_give", &reward_video_interface::how_much_coins_to_give)
      .field("random_range_start", &reward_video_interface::random_range_start)
      .field("random_range_end", &reward_video_interface::random_range_end)
      .field("panel_to_enable_for_reward", &reward_video_interface::panel_to_enable_for_reward)
      .field("coins_text", &reward_video_interface::coins_text)
      .field("Ads_Obj", &reward_video_interface::Ads_Obj)
      .field("IsUnlockLevels", &reward_video_interface::IsUnlockLevels)
      .field("IsUnlockCarsOrWeapons", &reward_video_interface::IsUnlockCarsOrWeapons)
      .field("IsGetAmmoButton", &reward_video_interface::IsGetAmmoButton)
      .field("PanelToOffAfterAd_GetAmmo", &reward_video_interface::PanelToOffAfterAd_GetAmmo)
      .field("LevelSelection", &reward_video_interface::LevelSelection);
}

// When several flags are set, the first in this order names the role. The order matches the chain
// in VideoAdCompleted, so the trace names the role that is paid; change both together.
const char* reward_video_interface::RoleName() const {
  if (is_double_coins) return "double_coins";
  if (is_any_panel_to_enable) return "coin_gift";
  if (IsUnlockLevels) return "unlock_level";
  if (IsUnlockCarsOrWeapons) return "unlock_weapon";
  if (IsGetAmmoButton) return "get_ammo";
  if (revive_functionality) return "revive";
  if (ifMedicKit) return "medic_kit";
  if (IfAirstrike) return "air_strike";
  if (IsRevivePanel) return "revive_panel";
  if (FreeSpin) return "free_spin";
  return "none";
}

void reward_video_interface::Trace(const char* what, int amount) {
  world().Trace("reward_paid", {{"role", RoleName()}, {"what", what}, {"amount", amount}});
}

// Answers false as well when the ads object is gone or carries no ad manager, so callers need no
// check of their own.
bool reward_video_interface::VideoReady() {
  GameObject* ads = Ads_Obj.get();
  AdManager* manager = ads ? ads->GetComponent<AdManager>() : nullptr;
  return manager && manager->IsRewardedVideiLoaded_NotEnoughCoins();
}

// Showing the button ends the poll begun by StartRepeatedCheck: from here on it waits for a press.
void reward_video_interface::OnMe() {
  CancelInvoke(kCheckOp);
  if (auto* img = GetComponent<Image>()) img->set_enabled(true);
  for (size_t i = 0; i < gameObject().childCount(); ++i) gameObject().child(i)->SetActive(true);
}

// Hides only the picture and the children. The object itself stays active, so OnMe can bring the
// button back without another enable.
void reward_video_interface::OffMe() {
  if (auto* img = GetComponent<Image>()) img->set_enabled(false);
  for (size_t i = 0; i < gameObject().childCount(); ++i) gameObject().child(i)->SetActive(false);
}

void reward_video_interface::Start() {
  World& w = world();
  if (w.prefs().GetInt(keys::kRemoveAds, 0) == 1 ||
      w.app().internetReachability == NetworkReachability::NotReachable) {
    // An ammo button closes the panel it belongs to; any other role hides just its own button.
    if (IsGetAmmoButton)
      OffPanelIfAdGetAmmoNotAvailable();
    else
      OffMe();
  }
}

void reward_video_interface::OnEnable() { CheckVideo(); }

void reward_video_interface::CheckVideo() {
  World& w = world();
  auto& prefs = w.prefs();
  if (IsUnlockCarsOrWeapons) {
    const std::string key = keys::VideoAds(num);
    // Writes the first 0 so that the weapon's video counter exists in the saves from the first
    // check on.
    if (!prefs.HasKey(key)) prefs.SetInt(key, 0);
    // With HowManyAds at 3 and one video watched, the label reads "1/3".
    if (Text* t = NumberText.get()) t->text = fmt::format("{}/{}", prefs.GetInt(key, 0), HowManyAds);
  }
  // Looked up by tag at each check. A hit replaces the reference set in the scene; without one the
  // earlier reference stays in use.
  if (GameObject* ads = w.FindWithTag("ads_obj")) Ads_Obj = *ads;
  if (prefs.GetInt(keys::kRemoveAds, 0) == 1 || w.app().internetReachability == NetworkReachability::NotReachable) {
    if (IsGetAmmoButton)
      OffPanelIfAdGetAmmoNotAvailable();
    else
      OffMe();
  }
  // Without an ads object there is no manager to ask, so the button hides whatever its role.
  if (!Ads_Obj) {
    OffMe();
    return;
  }
  if (IsUnlockLevels || IsUnlockCarsOrWeapons || revive_functionality) {
    VideoReady() ? OnMe() : OffMe();
  } else if (IsGetAmmoButton) {
    if (VideoReady()) {
      OnMe();
    } else {
      OffPanelIfAdGetAmmoNotAvailable();
      OffMe();
    }
  } else if (IfAirstrike || ifMedicKit) {
    VideoReady() ? OnMe() : OffMe();
  } else if (IsRevivePanel) {
    // This role switches the entire object off where the others only hide, so the next check comes
    // when something enables it again.
    if (VideoReady())
      OnMe();
    else
      gameObject().SetActive(false);
  } else if (FreeSpin) {
    VideoReady() ? OnMe() : OffMe();
  }
}

// Puts the button or its panel away as its role requires, then asks for a video. Nothing is paid
// here; that waits for VideoAdCompleted.
void reward_video_interface::double_coins_pressed() {
  if (is_double_coins || is_any_panel_to_enable) {
    OffMe();
  } else if (IsUnlockLevels || IsUnlockCarsOrWeapons || revive_functionality) {
  } else if (IsGetAmmoButton) {
    OffPanelIfAdGetAmmoNotAvailable();
  } else if (ifMedicKit || IfAirstrike) {
    OffMe();
  } else if (IsRevivePanel) {
    gameObject().SetActive(false);
  } else if (FreeSpin) {
    OffMe();
  } else {
    return;  // a button without a role asks for nothing
  }
  // Traced before the manager is looked up, so a press is recorded even when there is nobody to
  // show a video.
  world().Trace("rewarded_requested", {{"role", RoleName()}});
  GameObject* ads = Ads_Obj.get();
  AdManager* manager = ads ? ads->GetComponent<AdManager>() : nullptr;
  if (!manager) return;
  manager->ShowRewardVideoAd_NotEnoughCoins();
  // The finished video is handed to the button left here, which is how VideoAdCompleted reaches
  // this object.
  manager->DoubleCoinsButtonObj = gameObject();
}

// The first check comes a second after the call, not at once. Callers hide the button first, and
// it stays hidden until a check finds a video ready and OnMe cancels the poll.
void reward_video_interface::StartRepeatedCheck() { InvokeRepeating(kCheckOp, kRecheckSeconds, kRecheckSeconds); }

// Pays one role per finished video: the first flag in the chain wins, and any others set beside it
// are ignored.
void reward_video_interface::VideoAdCompleted() {
  World& w = world();
  auto& prefs = w.prefs();
  if (is_double_coins) {
    // The interface pays the level's coins once more and shows the doubled figure.
    if (InGameGUI* gui = w.FindObjectOfType<InGameGUI>()) {
      // Read before the payment, so the trace holds the level's own coins and not the doubled
      // figure.
      const int amount = gui->total_coins;
      gui->reward_video_add_coins();
      Trace("coins", amount);
    }
    gameObject().SetActive(false);
    OffMe();
  } else if (is_any_panel_to_enable) {
    SetActive(panel_to_enable_for_reward, true);
    const int gift = random_coins_or_not ? w.random().Range(random_range_start, random_range_end) : how_much_coins_to_give;
    if (Text* t = coins_text.get()) t->text = std::to_string(gift);
    add_saved(prefs, keys::kTotalCoins, gift);
    Trace("coins", gift);
    // The coin total was changed directly in the saves, so the figures on screen are refreshed
    // afterwards.
    show_values::ShowAll(w);
  } else if (IsUnlockLevels) {
    add_saved(prefs, keys::kLevelsUnlocked, 1);
    SetActive(panel_to_enable_for_reward, true);
    SetActive(LevelSelection, false);
    Trace("level", 1);
  } else if (IsUnlockCarsOrWeapons) {
    const std::string key = keys::VideoAds(num);
    // Each video counts toward the weapon and is saved at once, so progress lasts across visits.
    add_saved(prefs, key, 1);
    Trace("video_towards_weapon", 1);
    // With HowManyAds at 3, the first two videos only raise the counter and the third unlocks. A
    // counter already past the goal unlocks too, since it is not reset here.
    if (prefs.GetInt(key, 0) >= HowManyAds) {
      SetActive(panel_to_enable_for_reward, true);
      // Unlocks the weapon and makes it the selected one in a single commit, so the saves cannot
      // hold a selected weapon that is still locked.
      prefs.SetMany({{keys::kSecondCurrentWeapon, num},
                     {keys::WeaponsUnlocked(num), 1},
                     {keys::kWeaponSel1, num},
                     {keys::kMyWeapon, num}});
      Trace("weapon", num);
    }
    OffMe();
    StartRepeatedCheck();
  } else if (IsGetAmmoButton) {
    Trace("ammo", 0);
  } else if (revive_functionality) {
    OffMe();
    StartRepeatedCheck();
    Trace("revive", 0);
  } else if (ifMedicKit) {
    OffMe();
    add_saved(prefs, keys::kMedicPackCount, 1);
    show_values::ShowAll(w);
    StartRepeatedCheck();
    Trace("medic_kit", 1);
  } else if (IfAirstrike) {
    OffMe();
    // The item goes into the saves first and ShowAll runs after it, so the displayed count
    // includes the new one.
    add_saved(prefs, keys::kAirStrikeCount, 1);
    show_values::ShowAll(w);
    StartRepeatedCheck();
    Trace("air_strike", 1);
  } else if (IsRevivePanel) {
  } else if (FreeSpin) {
    // The offer gives way to the spin it paid for: its own object goes and RewardSpin's appears.
    gameObject().SetActive(false);
    SetActive(RewardSpin, true);
    Trace("spin", 1);
  }
}

void reward_video_interface::panel_close_button() { SetActive(panel_to_enable_for_reward, false); }
void reward_video_interface::Weaponpanel_close_button() { SetActive(panel_to_enable_for_reward, false); }
void reward_video_interface::OffPanelIfAdGetAmmoNotAvailable() { SetActive(PanelToOffAfterAd_GetAmmo, false); }

}  // namespace ws
