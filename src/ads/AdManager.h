#pragma once
// Decides whether an interstitial is shown at an occasion of the game, and from which source:
// the ad network through the adapter on the same object ("Kestrel") or the house interstitial
// ("Server"), walking the occasion's priority list. It also offers the rewarded-video entry
// points and holds the button waiting for the reward of the video being shown.
#include <string>
#include <vector>

#include "ads/AdTypes.h"
#include "ads/KestrelAds.h"
#include "platform/Statics.h"
#include "platform/World.h"

namespace ws {

class AdManager : public Behaviour {
 public:
  inline static bool IsBannerOnScreen = false;
  Ref<KestrelAds> kestrelAdsComponent;
  std::vector<std::string> MainMenuInitPriority{"Kestrel", "Server"};
  std::vector<std::string> LevelLoadInitPriority{"Kestrel", "Server"};
  std::vector<std::string> LevelEndInitPriority{"Kestrel", "Server"};
  std::vector<std::string> PauseInitPriority{"Kestrel", "Server"};
  ObjectRef DoubleCoinsButtonObj;

  void Awake() override;

  void InitializeAds();
  void ShowInterstitial(INTERSTITIALTYPE Pr_InitType, bool DateChecker);
  void ShowInterstitial_MainMenu();
  void ShowInterstitial_LevelLoad();
  void ShowInterstitial_LevelEnd();
  void ShowInterstitial_Pause();
  void SHOW_Init();
  void show_custom_inst();
  // Whether a house interstitial took the request (none is in the scene before promotion).
  bool ShowHouse();

  // No network banner or native ad exists in this game; callers still call these.
  void ShowBanner(BANNERTYPE) {}
  void HideBanner() {}
  void ShowBannerMainMenu(BANNERPOSITION) {}
  void ShowBannerInGame(BANNERPOSITION) {}
  void SHOW_Banner_Test() {}
  void RequestNativeAd() {}

  bool IsRewardedVideiLoaded_Victory();
  bool IsRewardedVideiLoaded_NotEnoughCoins();
  void ShowRewardVideoAd_Victory();
  void ShowRewardVideoAd_NotEnoughCoins();
  void LoadKestrelAds();

  // Whether the gates of ShowInterstitial let the occasion through, and why not. Shared with
  // the trace and the benchmark.
  struct Gate {
    bool passed = false;
    const char* reason = "";
  };
  Gate CheckGate(INTERSTITIALTYPE type, bool DateChecker) const;

  static void ResetStatics();
  static void Register(Ops<AdManager>& ops);

 private:
  // Returns the source that showed, "network" or "house", or null when nothing showed.
  const char* Walk(const std::vector<std::string>& list, bool& delivered);
  void WalkAndTrace(const std::vector<std::string>& list, const char* occasion);
  bool EarlyLevelGateOpen() const;
  bool AdsBlocked() const;
  inline static const bool registered_ = StaticResets::Add(&AdManager::ResetStatics);
};

}  // namespace ws
