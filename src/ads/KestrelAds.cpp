/*
 * Drives the ad network for one interstitial and one rewarded placement. Initialisation must
 * complete first; its callback starts a loop that requests whichever placement is neither loaded
 * nor loading. The network's answers come back through listeners to the On... methods, which
 * update the loaded and loading flags that both the loop and IsPlacementReady read. A finished
 * rewarded video pays the button held by the AdManager on the same object, once per numbered show.
 */
#include "ads/KestrelAds.h"

#include <fmt/format.h>

#include "ads/AdManager.h"
#include "ads/reward_video_interface.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/device/Application.h"
#include "startup/DebugLog.h"

namespace ws {

namespace {
constexpr double kFirstLoadWait = 1.0;
constexpr double kReloadWait = 5.0;

const char* CompletionName(ShowCompletionState s) {
  switch (s) {
    case ShowCompletionState::Completed: return "completed";
    case ShowCompletionState::Skipped: return "skipped";
    case ShowCompletionState::Unknown: return "unknown";
  }
  // Covers a state value outside the enumerators.
  return "unknown";
}
}  // namespace

void KestrelAds::Register(Ops<KestrelAds>& ops) {
  ops.add("InitializeKestrelAds", &KestrelAds::InitializeKestrelAds)
      .add("LoadKestrelAds", &KestrelAds::LoadKestrelAds)
      .add("StartLoadingAds", &KestrelAds::StartLoadingAds)
      .add("set_ad_outcome", &KestrelAds::set_ad_outcome);
  ops.field("TestingMode", &KestrelAds::TestingMode)
      .field("GameId", &KestrelAds::GameId)
      .field("InterstitialString", &KestrelAds::InterstitialString)
      .field("RewardVideoString", &KestrelAds::RewardVideoString)
      .field("initializationComplete", &KestrelAds::initializationComplete)
      .field("isInitializing", &KestrelAds::isInitializing)
      .field("interstitialLoaded", &KestrelAds::interstitialLoaded)
      .field("rewardVideoLoaded", &KestrelAds::rewardVideoLoaded)
      .field("isLoadingInterstitial", &KestrelAds::isLoadingInterstitial)
      .field("isLoadingRewardVideo", &KestrelAds::isLoadingRewardVideo)
      .field("isCoroutineRunning", &KestrelAds::isCoroutineRunning);
}

void KestrelAds::InitializeKestrelAds() {
  // A failed attempt leaves both flags false, so calling again after a failure starts a new
  // attempt.
  if (isInitializing || initializationComplete) {
    world().log().Warning("Kestrel Ads initialisation is already under way or done.");
    return;
  }
  // Set before the network is called: if the answer came inside Initialize, setting it afterwards
  // would overwrite the value the callback had left.
  isInitializing = true;
  // Whatever value the field held before is replaced by the build type.
  TestingMode = world().app().isDebugBuild;
  Ref<KestrelAds> self(this);
  InitializationListener l;
  l.OnInitializationComplete = [self] {
    if (auto* k = self.get()) k->OnInitializationComplete();
  };
  l.OnInitializationFailed = [self](int error, const std::string& message) {
    if (auto* k = self.get()) k->OnInitializationFailed(error, message);
  };
  world().service<AdNetwork>().Initialize(GameId, TestingMode, std::move(l));
}

// Answers from the flags kept by the callbacks and does not ask the network. A name that matches
// neither placement is not ready.
bool KestrelAds::IsPlacementReady(const std::string& placement) {
  if (!initializationComplete) {
    world().log().Warning("Cannot check placement readiness before initialization completes.");
    return false;
  }
  if (placement == InterstitialString) return interstitialLoaded;
  if (placement == RewardVideoString) return rewardVideoLoaded;
  return false;
}

void KestrelAds::LoadKestrelAds() {
  if (initializationComplete)
    StartLoadingAds();
  else
    world().log().Warning("Cannot load ads before Kestrel Ads initialization completes.");
}

void KestrelAds::StartLoadingAds() {
  // One loop serves both placements, so a second is not started while it runs. There is also
  // nothing to start when both loads are already pending.
  if (isCoroutineRunning || (isLoadingInterstitial && isLoadingRewardVideo)) return;
  StartCoroutine(LoadAdsCoroutine());
}

// Looks at the placements about 1 second after the start, then every 5 seconds (1, 6, 11 and so
// on), for as long as initializationComplete stays true. This loop is what replaces used ads and
// retries failed loads.
Routine KestrelAds::LoadAdsCoroutine() {
  isCoroutineRunning = true;
  co_await wait_seconds(kFirstLoadWait);
  while (true) {
    if (!initializationComplete) {
      // Without this, StartLoadingAds would take the ended loop for a running one and refuse to
      // start another.
      isCoroutineRunning = false;
      co_return;
    }
    if (!isLoadingInterstitial && !interstitialLoaded) {
      // The flag goes up before the request, because an answer given during the call clears it.
      // Set afterwards, it would stay true and the loop would skip this placement on later passes.
      isLoadingInterstitial = true;
      LoadPlacement(InterstitialString);
    }
    if (!isLoadingRewardVideo && !rewardVideoLoaded) {
      isLoadingRewardVideo = true;
      LoadPlacement(RewardVideoString);
    }
    co_await wait_seconds(kReloadWait);
  }
}

LoadListener KestrelAds::LoadListenerFor() {
  Ref<KestrelAds> self(this);
  LoadListener l;
  l.OnAdLoaded = [self](const std::string& p) {
    if (auto* k = self.get()) k->OnAdLoaded(p);
  };
  l.OnFailedToLoad = [self](const std::string& p, int error, const std::string& message) {
    if (auto* k = self.get()) k->OnFailedToLoad(p, error, message);
  };
  return l;
}

// A callback for an adapter that is gone (its scene was replaced) finds an empty reference
// and does nothing: nothing is paid to a button that no longer exists.
ShowListener KestrelAds::ShowListenerFor(unsigned rewarded_show) {
  Ref<KestrelAds> self(this);
  ShowListener l;
  l.OnShowStart = [self](const std::string& p) {
    if (auto* k = self.get()) k->OnShowStart(p);
  };
  l.OnShowClick = [self](const std::string& p) {
    if (auto* k = self.get()) k->OnShowClick(p);
  };
  // The show's number is captured here, so a late completion is matched with its own show even if
  // another rewarded video has been requested since.
  l.OnShowComplete = [self, rewarded_show](const std::string& p, ShowCompletionState s) {
    if (auto* k = self.get()) {
      k->world().Trace("ad_show_completed", {{"placement", p}, {"state", CompletionName(s)}});
      // Calls ShowCompleted directly, since OnShowComplete would use the number of the latest show
      // instead of the captured one.
      k->ShowCompleted(p, rewarded_show);
    }
  };
  l.OnShowFailure = [self](const std::string& p, int error, const std::string& message) {
    if (auto* k = self.get()) k->OnShowFailure(p, error, message);
  };
  return l;
}

void KestrelAds::LoadPlacement(const std::string& placement) {
  world().Trace("ad_load_requested", {{"placement", placement}});
  world().service<AdNetwork>().Load(placement, LoadListenerFor());
}

void KestrelAds::ShowPlacement(const std::string& placement) {
  unsigned show = 0;
  // Rewarded shows are numbered 1, 2, 3 and so on; an interstitial passes 0, which stands for no
  // number.
  if (placement == RewardVideoString) show = ++rewarded_show_;
  world().Trace("ad_show_requested", {{"placement", placement}});
  world().service<AdNetwork>().Show(placement, ShowListenerFor(show));
}

void KestrelAds::OnInitializationComplete() {
  initializationComplete = true;
  isInitializing = false;
  world().Trace("ad_network_initialized", {{"test_mode", TestingMode}});
  StartLoadingAds();
  DebugLog(world(), "Kestrel Ads initialization complete.");
}

void KestrelAds::OnInitializationFailed(int error, const std::string& message) {
  world().log().Error(fmt::format("Kestrel Ads initialization failed: {} - {}", error, message));
  world().Trace("ad_network_failed", {{"error", error}, {"message", message}});
  // Allows InitializeKestrelAds to be called again. Nothing in this class repeats the attempt by
  // itself.
  isInitializing = false;
}

void KestrelAds::OnAdLoaded(const std::string& placement) {
  if (placement == InterstitialString) {
    // With loaded set and loading cleared, the loop leaves the placement alone until a show uses
    // the ad up.
    interstitialLoaded = true;
    isLoadingInterstitial = false;
  } else if (placement == RewardVideoString) {
    rewardVideoLoaded = true;
    isLoadingRewardVideo = false;
  }
  world().Trace("ad_loaded", {{"placement", placement}});
  DebugLog(world(), "Ad loaded: " + placement);
}

void KestrelAds::OnFailedToLoad(const std::string& placement, int error, const std::string& message) {
  world().log().Error("Failed to load ad " + placement + ": " + message);
  world().Trace("ad_failed", {{"placement", placement}, {"error", error}, {"message", message}});
  if (placement == InterstitialString) {
    isLoadingInterstitial = false;
    interstitialLoaded = false;
  } else if (placement == RewardVideoString) {
    isLoadingRewardVideo = false;
  }
  // If the loop is running this returns without a new request, and the retry waits for the loop's
  // next pass, up to 5 seconds away. Repeated failures therefore do not turn into a rapid chain of
  // requests.
  LoadKestrelAds();
}

void KestrelAds::OnShowStart(const std::string& placement) {
  DebugLog(world(), "Ad show started: " + placement);
  world().Trace("ad_show_started", {{"placement", placement}});
  // An ad counts as used once it starts, so the loop may request its replacement while this one is
  // still playing.
  if (placement == InterstitialString) {
    interstitialLoaded = false;
    isLoadingInterstitial = false;
  } else if (placement == RewardVideoString) {
    rewardVideoLoaded = false;
    isLoadingRewardVideo = false;
  }
}

void KestrelAds::OnShowClick(const std::string&) {}

void KestrelAds::OnShowComplete(const std::string& placement, ShowCompletionState) {
  // A direct call brings no captured number, so the completion is credited to the most recent
  // rewarded show.
  ShowCompleted(placement, rewarded_show_);
}

// The completion state is not looked at: a skipped video pays like a watched one.
void KestrelAds::ShowCompleted(const std::string& placement, unsigned rewarded_show) {
  if (placement == InterstitialString) {
    isLoadingInterstitial = false;
    interstitialLoaded = false;
  } else if (placement == RewardVideoString) {
    rewardVideoLoaded = false;
    isLoadingRewardVideo = false;
    AdManager* manager = GetComponent<AdManager>();
    // If show 3 has paid, paid_show_ is 3 and a second report of show 3 pays nothing, even if a
    // new button is waiting by then. Number 0 does not count as paid.
    const bool already_paid = rewarded_show != 0 && rewarded_show == paid_show_;
    // Without a waiting button nothing is paid, and the show is not marked as paid either.
    if (manager && manager->DoubleCoinsButtonObj && !already_paid) {
      paid_show_ = rewarded_show;
      ObjectRef button = manager->DoubleCoinsButtonObj;
      // The show is marked and the button cleared before the reward is given. If VideoAdCompleted
      // led to another rewarded request, a button set by it would otherwise be wiped here, and a
      // repeated completion could pay again.
      manager->DoubleCoinsButtonObj = {};
      if (GameObject* o = button.get())
        if (auto* r = o->GetComponent<reward_video_interface>()) r->VideoAdCompleted();
    } else if (manager && already_paid) {
      world().log().Warning("A rewarded video reported its end twice; it was paid once.");
    }
  }
  LoadKestrelAds();
}

void KestrelAds::OnShowFailure(const std::string& placement, int error, const std::string& message) {
  // Logged before the flags below are cleared, so the printed value is interstitialLoaded as it
  // stood when the show failed, whichever placement it was.
  world().log().Error("Failed to show ad " + placement + ": " + message + "   value is " +
                      (interstitialLoaded ? "True" : "False"));
  world().Trace("ad_show_failed", {{"placement", placement}, {"error", error}, {"message", message}});
  // An ad that failed to show is treated as used up, so the loop requests a fresh one instead of
  // offering it again.
  if (placement == InterstitialString) {
    isLoadingInterstitial = false;
    interstitialLoaded = false;
  } else if (placement == RewardVideoString) {
    rewardVideoLoaded = false;
    isLoadingRewardVideo = false;
  }
  LoadKestrelAds();
}

void KestrelAds::set_ad_outcome(const std::string& outcome) {
  auto parsed = ParseAdOutcome(outcome);
  // The pointer form of dynamic_cast gives null for another kind of network, where the reference
  // form would throw.
  auto* simulated = dynamic_cast<SimulatedAdNetwork*>(&world().service<AdNetwork>());
  // The text is judged before the network, so a misspelt outcome is reported as such on every kind
  // of network.
  if (!parsed) {
    world().log().Error(fmt::format("set_ad_outcome: \"{}\" is not one of fill, nofill, fail, slow", outcome));
    return;
  }
  if (!simulated) {
    world().log().Error("set_ad_outcome: this run's ad network is not the simulated one");
    return;
  }
  simulated->outcome = *parsed;
  world().Trace("ad_outcome_set", {{"outcome", AdOutcomeName(*parsed)}});
}

}  // namespace ws
