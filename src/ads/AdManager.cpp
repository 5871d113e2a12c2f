/*
 * Takes requests for interstitials and rewarded videos and passes them to the KestrelAds adapter
 * on the same object or to the house interstitial found by tag. ShowInterstitial puts a request
 * through CheckGate, then hands the occasion's priority list to WalkAndTrace, which records what
 * Walk achieved. The ShowInterstitial_ operations enter at WalkAndTrace and so skip the gate. For
 * rewarded videos the button to pay waits in DoubleCoinsButtonObj until the adapter reports the
 * end of the show and clears it.
 */
#include "ads/AdManager.h"

#include "ads/Ads_Count_Analytics.h"
#include "ads/read_date.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/device/Application.h"
#include "startup/DebugLog.h"
#include "startup/SavedKeys.h"

namespace ws {

namespace {
// Walk compares the entries of the priority lists with these two names, so they must match the
// default lists in the header. An entry that equals neither is passed over without a message.
constexpr const char* kNetworkEntry = "Kestrel";
constexpr const char* kHouseEntry = "Server";
constexpr const char* kHouseTag = "inst_ads_object";
constexpr int kEarlyLevels = 3;       // more unlocked levels than this open the early-level gate
constexpr int kSettingOpensGate = 2;  // a remote setting this high opens it at any level
constexpr double kRewardedReloadSeconds = 15;
}  // namespace

// The flag is static and outlives any one manager, so the header registers this function with
// StaticResets to put it back to false.
void AdManager::ResetStatics() { IsBannerOnScreen = false; }

void AdManager::Register(Ops<AdManager>& ops) {
  ops.add("InitializeAds", &AdManager::InitializeAds)
      .add("ShowInterstitial_MainMenu", &AdManager::ShowInterstitial_MainMenu)
      .add("ShowInterstitial_LevelLoad", &AdManager::ShowInterstitial_LevelLoad)
      .add("ShowInterstitial_LevelEnd", &AdManager::ShowInterstitial_LevelEnd)
      .add("ShowInterstitial_Pause", &AdManager::ShowInterstitial_Pause)
      .add("SHOW_Init", &AdManager::SHOW_Init)
      .add("show_custom_inst", &AdManager::show_custom_inst)
      .add("HideBanner", &AdManager::HideBanner)
      .add("SHOW_Banner_Test", &AdManager::SHOW_Banner_Test)
      .add("RequestNativeAd", &AdManager::RequestNativeAd)
      .add("ShowRewardVideoAd_Victory", &AdManager::ShowRewardVideoAd_Victory)
      .add("ShowRewardVideoAd_NotEnoughCoins", &AdManager::ShowRewardVideoAd_NotEnoughCoins)
      .add("LoadKestrelAds", &AdManager::LoadKestrelAds);
  ops.staticField("IsBannerOnScreen", &AdManager::IsBannerOnScreen)
      .field("kestrelAdsComponent", &AdManager::kestrelAdsComponent)
      .field("MainMenuInitPriority", &AdManager::MainMenuInitPriority)
      .field("LevelLoadInitPriority", &AdManager::LevelLoadInitPriority)
      .field("LevelEndInitPriority", &AdManager::LevelEndInitPriority)
      .field("PauseInitPriority", &AdManager::PauseInitPriority)
      .field("DoubleCoinsButtonObj", &AdManager::DoubleCoinsButtonObj);
}

void AdManager::Awake() {
  // Without an adapter on this object the reference stays empty; each use of it below tests for
  // null, and the house interstitial still works.
  kestrelAdsComponent = GetComponent<KestrelAds>();
  if (KestrelAds* k = kestrelAdsComponent.get()) k->InitializeKestrelAds();
}

// Calling this again after Awake is harmless: the adapter only logs a warning while initialisation
// is running or done. After a failed initialisation it acts as a retry.
void AdManager::InitializeAds() {
  if (KestrelAds* k = kestrelAdsComponent.get()) k->InitializeKestrelAds();
}

// The same two tests open CheckGate, where each has its own reason; a change to one place needs
// the same change in the other.
bool AdManager::AdsBlocked() const {
  World& w = world();
  return w.prefs().GetInt(keys::kRemoveAds, 0) == 1 ||
         w.app().internetReachability == NetworkReachability::NotReachable;
}

// Either condition is enough. With 3 levels unlocked and a setting of 1 the gate is closed; a 4th
// level or a setting of 2 opens it.
bool AdManager::EarlyLevelGateOpen() const {
  return world().prefs().GetInt(keys::kLevelsUnlocked, 0) > kEarlyLevels ||
         read_date::MyAdSettingValue >= kSettingOpensGate;
}

// The first test that fails gives the reason, so "early_levels" means that ads are not removed,
// the network is reachable and the date check passed or was not asked for. ShowInterstitial relies
// on that order.
AdManager::Gate AdManager::CheckGate(INTERSTITIALTYPE type, bool DateChecker) const {
  if (world().prefs().GetInt(keys::kRemoveAds, 0) == 1) return {false, "remove_ads"};
  if (world().app().internetReachability == NetworkReachability::NotReachable) return {false, "not_reachable"};
  if (DateChecker && !read_date::dev_release) return {false, "read_date_not_reached"};
  // Level start and level end are exempt from the early-level gate; the other occasions must pass
  // it.
  switch (type) {
    case INTERSTITIALTYPE::LevelStartInterstitial:
    case INTERSTITIALTYPE::LevelEndInterstitial: return {true, "open"};
    default: return EarlyLevelGateOpen() ? Gate{true, "open"} : Gate{false, "early_levels"};
  }
}

void AdManager::ShowInterstitial(INTERSTITIALTYPE Pr_InitType, bool DateChecker) {
  World& w = world();
  const char* occasion = InterstitialName(Pr_InitType);
  // AdsBlocked keeps this line out of the log when CheckGate would refuse for an earlier reason
  // than the date.
  if (DateChecker && !read_date::dev_release && !AdsBlocked()) DebugLog(w, "read date not reached");
  Gate gate = CheckGate(Pr_InitType, DateChecker);
  // True when nothing but the level count stands in the way, or nothing at all. With 2 levels
  // unlocked and a setting of 1, gate.passed is false while this is true. The string_view makes it
  // a comparison of text, not of pointers.
  const bool ungated_by_level = gate.passed || std::string_view(gate.reason) == "early_levels";
  switch (Pr_InitType) {
    case INTERSTITIALTYPE::SettingsInterstitial:
    case INTERSTITIALTYPE::ExitInterstitial:
      if (!ungated_by_level) break;
      DebugLog(w, "Showing interstitial ad for settings or exit.");
      // Debug builds try the house interstitial half of the time, level count or not.
      if (w.app().isDebugBuild && w.random().Range(1, 3) == 2) {
        // This branch can run although the gate said "early_levels", so it writes a gate line of
        // its own and returns before the common one. The network is not tried afterwards, even if
        // the house interstitial did not take the request.
        w.Trace("interstitial_gate", {{"occasion", occasion}, {"passed", true}, {"reason", "debug_house"}});
        const bool delivered = ShowHouse();
        w.Trace("interstitial_shown", {{"occasion", occasion}, {"source", "house"}, {"delivered", delivered}});
        return;
      }
      break;
    case INTERSTITIALTYPE::LevelStartInterstitial:
      if (gate.passed) DebugLog(w, "Showing interstitial ad for level start.");
      break;
    case INTERSTITIALTYPE::PauseInterstitial:
      if (ungated_by_level) DebugLog(w, "Showing interstitial ad for pause.");
      break;
    case INTERSTITIALTYPE::LevelEndInterstitial:
      if (gate.passed) DebugLog(w, "Showing interstitial ad for level end.");
      break;
    default:
      if (ungated_by_level) DebugLog(w, "Showing custom interstitial ad.");
      break;
  }
  // Written before the early return, so a refused request leaves its reason in the trace.
  w.Trace("interstitial_gate", {{"occasion", occasion}, {"passed", gate.passed}, {"reason", gate.reason}});
  if (!gate.passed) return;
  switch (Pr_InitType) {
    case INTERSTITIALTYPE::SettingsInterstitial:
    case INTERSTITIALTYPE::ExitInterstitial: WalkAndTrace(MainMenuInitPriority, occasion); break;
    case INTERSTITIALTYPE::LevelStartInterstitial: WalkAndTrace(LevelLoadInitPriority, occasion); break;
    case INTERSTITIALTYPE::PauseInterstitial: WalkAndTrace(PauseInitPriority, occasion); break;
    case INTERSTITIALTYPE::LevelEndInterstitial: WalkAndTrace(LevelEndInitPriority, occasion); break;
    // An occasion without a priority list goes straight to the house interstitial and does not ask
    // the network.
    default: {
      const bool delivered = ShowHouse();
      w.Trace("interstitial_shown", {{"occasion", occasion}, {"source", "house"}, {"delivered", delivered}});
      break;
    }
  }
}

// Stops at the first network entry that is ready or at the first house entry. With {"Kestrel",
// "Server"} and no interstitial loaded, it requests a load, moves on and returns "house". The
// house entry ends the walk even when ShowHouse returns false, which is why delivered is reported
// apart from the source.
const char* AdManager::Walk(const std::vector<std::string>& list, bool& delivered) {
  for (const std::string& entry : list) {
    if (entry == kNetworkEntry) {
      KestrelAds* k = kestrelAdsComponent.get();
      if (!k) continue;
      if (k->IsPlacementReady(k->InterstitialString)) {
        k->ShowPlacement(k->InterstitialString);
        delivered = true;
        return "network";
      }
      // The load serves a later request; this walk does not wait for it.
      k->LoadPlacement(k->InterstitialString);
    } else if (entry == kHouseEntry) {
      delivered = ShowHouse();
      return "house";
    }
  }
  return nullptr;
}

void AdManager::WalkAndTrace(const std::vector<std::string>& list, const char* occasion) {
  bool delivered = false;
  if (const char* source = Walk(list, delivered))
    world().Trace("interstitial_shown", {{"occasion", occasion}, {"source", source}, {"delivered", delivered}});
  else
    world().Trace("interstitial_not_shown", {{"occasion", occasion}, {"reason", "list_exhausted"}});
}

// These four walk their lists without CheckGate, so removed ads, the date and the level count are
// not looked at here. The trace carries the list's name as the occasion.
void AdManager::ShowInterstitial_MainMenu() { WalkAndTrace(MainMenuInitPriority, "MainMenuInitPriority"); }
void AdManager::ShowInterstitial_LevelLoad() { WalkAndTrace(LevelLoadInitPriority, "LevelLoadInitPriority"); }
void AdManager::ShowInterstitial_LevelEnd() { WalkAndTrace(LevelEndInitPriority, "LevelEndInitPriority"); }
void AdManager::ShowInterstitial_Pause() { WalkAndTrace(PauseInitPriority, "PauseInitPriority"); }
// Shares the level-end list but is traced under its own name.
void AdManager::SHOW_Init() { WalkAndTrace(LevelEndInitPriority, "SHOW_Init"); }

// The house interstitial is reached by its operation's name, so this object does not depend on
// the promotion code being there.
void AdManager::show_custom_inst() { ShowHouse(); }

bool AdManager::ShowHouse() {
  GameObject* inst = world().FindWithTag(kHouseTag);
  // With no tagged object in the scene the && stops before the dereference and the answer is
  // false.
  return inst && world().SendMessage(*inst, "Show_Custom_Interstitial", {}, false);
}

bool AdManager::IsRewardedVideiLoaded_Victory() { return IsRewardedVideiLoaded_NotEnoughCoins(); }

// Asking has a side effect: when no video is ready, it also starts loading. Frequent polling does
// not pile up loads, because the adapter ignores the request while its loading loop runs.
bool AdManager::IsRewardedVideiLoaded_NotEnoughCoins() {
  if (AdsBlocked()) return false;
  KestrelAds* k = kestrelAdsComponent.get();
  if (!k) return false;
  if (k->IsPlacementReady(k->RewardVideoString)) return true;
  k->LoadKestrelAds();
  return false;
}

void AdManager::ShowRewardVideoAd_Victory() { ShowRewardVideoAd_NotEnoughCoins(); }

void AdManager::ShowRewardVideoAd_NotEnoughCoins() {
  KestrelAds* k = kestrelAdsComponent.get();
  if (!k || !k->IsPlacementReady(k->RewardVideoString)) {
    // Drops the waiting button, since the adapter pays whichever button it finds here and a later
    // video would otherwise pay this one.
    DoubleCoinsButtonObj = {};
    return;
  }
  k->ShowPlacement(k->RewardVideoString);
  if (auto* analytics = GetComponent<Ads_Count_Analytics>()) analytics->Push_Ad_Data("reward");
  // The reload is asked for by the operation name given in Register, so the two strings must stay
  // equal.
  Invoke("LoadKestrelAds", kRewardedReloadSeconds);
}

void AdManager::LoadKestrelAds() {
  if (KestrelAds* k = kestrelAdsComponent.get()) k->LoadKestrelAds();
}

}  // namespace ws
