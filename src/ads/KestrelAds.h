#pragma once
// The one behaviour that talks to the ad network: it initialises the SDK, keeps one
// interstitial and one rewarded video loaded in the background, answers whether either is
// ready, and listens to every SDK callback. A finished rewarded video is handed to the button
// waiting on the ad manager of the same object.
#include <string>

#include "platform/World.h"
#include "platform/ads/AdNetwork.h"

namespace ws {

class KestrelAds : public Behaviour {
 public:
  bool TestingMode = false;
  std::string GameId;
  std::string InterstitialString = "Interstitial_Android";
  std::string RewardVideoString = "Rewarded_Android";
  bool initializationComplete = false;
  bool isInitializing = false;
  bool interstitialLoaded = false;
  bool rewardVideoLoaded = false;
  bool isLoadingInterstitial = false;
  bool isLoadingRewardVideo = false;
  bool isCoroutineRunning = false;

  void InitializeKestrelAds();
  bool IsPlacementReady(const std::string& placement);
  void LoadKestrelAds();
  void StartLoadingAds();
  Routine LoadAdsCoroutine();

  // The SDK's requests with this adapter as listener (the ad manager's walk and rewarded
  // shows go through these).
  void LoadPlacement(const std::string& placement);
  void ShowPlacement(const std::string& placement);

  // ---- the SDK's callbacks
  void OnInitializationComplete();
  void OnInitializationFailed(int error, const std::string& message);
  void OnAdLoaded(const std::string& placement);
  void OnFailedToLoad(const std::string& placement, int error, const std::string& message);
  void OnShowStart(const std::string& placement);
  void OnShowClick(const std::string& placement);
  void OnShowComplete(const std::string& placement, ShowCompletionState state);
  void OnShowFailure(const std::string& placement, int error, const std::string& message);

  // Console: how the simulated network answers from now on ("fill", "nofill", "fail", "slow").
  void set_ad_outcome(const std::string& outcome);

  static void Register(Ops<KestrelAds>& ops);

 private:
  LoadListener LoadListenerFor();
  ShowListener ShowListenerFor(unsigned rewarded_show);
  void ShowCompleted(const std::string& placement, unsigned rewarded_show);
  // Every rewarded show gets its own number; its completion pays only while it is the show
  // being waited for, so an SDK that reports one show's end twice pays once.
  unsigned rewarded_show_ = 0;
  unsigned paid_show_ = 0;
};

}  // namespace ws
