#pragma once
// An ad network that behaves like the real SDK without leaving the machine: initialisation,
// loads and shows are answered a configurable real time later (unscaled time, so a paused
// game still gets its answers), on the main thread at the start of a frame. While an ad is on
// screen it keeps a full-screen overlay object above every scene:
//   AdOverlay (Canvas)  Label "Advertisement", Picture (a button: the player taps the ad),
//                       Close, and for rewarded videos Countdown and Skip
// Nobody has to press anything: an interstitial closes itself after `interstitialSeconds` and
// a video ends itself after `videoSeconds`, as if the player had waited and closed it; the
// console can press Close, Skip or Picture before that.
//   fill    every load is filled and every show plays (the default)
//   nofill  loads fail with "No fill"
//   fail    loads are filled, shows fail
//   slow    as fill, with every answer `slowDelaySeconds` late
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Handle.h"
#include "platform/ads/AdNetwork.h"

namespace ws {

class World;

enum class AdOutcome { Fill, NoFill, Fail, Slow };
const char* AdOutcomeName(AdOutcome o);                        // "fill", "nofill", "fail", "slow"
std::optional<AdOutcome> ParseAdOutcome(std::string_view word);

// Error codes handed to the listeners.
namespace ad_error {
inline constexpr int kNotInitialized = 1;
inline constexpr int kNoFill = 2;
inline constexpr int kNotReady = 3;
inline constexpr int kShowFailed = 4;
inline constexpr int kNoNetwork = 5;
}  // namespace ad_error

class SimulatedAdNetwork : public AdNetwork, public std::enable_shared_from_this<SimulatedAdNetwork> {
 public:
  static constexpr const char* kOverlayName = "AdOverlay";

  explicit SimulatedAdNetwork(World& world, AdOutcome outcome = AdOutcome::Fill) : outcome(outcome), world_(world) {}

  AdOutcome outcome;
  double delaySeconds = 0.5;       // from a request to its answer
  double slowDelaySeconds = 8.0;   // the same under "slow"
  double interstitialSeconds = 5;  // an interstitial on screen until it closes itself
  double videoSeconds = 5;         // a rewarded video's length (its countdown)

  void Initialize(const std::string& game_id, bool test_mode, InitializationListener listener) override;
  void SetMetaData(const MetaData& meta) override;
  void Load(const std::string& placement, LoadListener listener) override;
  void Show(const std::string& placement, ShowListener listener) override;
  void Deliver() override;

  // ---- what it holds
  bool initialized() const { return initialized_; }
  const std::string& gameId() const { return game_id_; }
  bool testMode() const { return test_mode_; }
  const MetaData* Current(const std::string& name) const;
  bool Showing() const { return showing_.has_value(); }
  bool Loaded(const std::string& placement) const { return loaded_.count(placement) > 0; }

  // ---- what the overlay's buttons do; the console reaches them through the overlay
  void PressClose();
  void PressSkip();
  void PressPicture();

  // Placements that show as rewarded videos (a countdown and a skip button).
  std::set<std::string> rewardedPlacements{"Rewarded_Android"};

 private:
  struct Pending {
    double due;
    std::function<void()> run;
  };
  struct Showing_ {
    std::string placement;
    ShowListener listener;
    bool rewarded = false;
    double ends_at = 0;  // unscaled time at which it ends itself
    ObjectRef overlay;
  };
  double Delay() const { return outcome == AdOutcome::Slow ? slowDelaySeconds : delaySeconds; }
  bool Reachable() const;
  void Later(std::function<void()> run);
  void StartShow(std::string placement, ShowListener listener);
  void BuildOverlay(Showing_& s);
  void RefreshCountdown();
  void EndShow(ShowCompletionState state);

  World& world_;
  std::vector<Pending> pending_;
  std::vector<std::pair<std::string, MetaData>> metadata_;
  std::set<std::string> loaded_;
  std::optional<Showing_> showing_;
  std::string game_id_;
  bool test_mode_ = false;
  bool initialized_ = false;
  bool initializing_ = false;
  std::vector<InitializationListener> waiting_init_;
};

}  // namespace ws
