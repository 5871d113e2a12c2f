#include "platform/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/ui/Widgets.h"

namespace ws {

namespace {

constexpr int kOverlaySortingOrder = 1000;  // above every canvas of the game

const char* StateName(ShowCompletionState s) {
  switch (s) {
    case ShowCompletionState::Completed: return "completed";
    case ShowCompletionState::Skipped: return "skipped";
    case ShowCompletionState::Unknown: return "unknown";
  }
  return "unknown";
}

GameObject& Element(World& world, std::string name, GameObject* parent) {
  GameObject& o = world.CreateObject(std::move(name), parent);
  auto& rect = o.AddComponent<RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};
  return o;
}

// Puts an element in a corner band of the screen: anchored at `anchor`, `size` canvas units.
void Corner(GameObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
  auto* rect = o.GetComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
}

Text& Label(World& world, std::string name, GameObject& parent, std::string text) {
  auto& t = Element(world, std::move(name), &parent).AddComponent<Text>();
  t.text = std::move(text);
  return t;
}

}  // namespace

const char* AdOutcomeName(AdOutcome o) {
  switch (o) {
    case AdOutcome::Fill: return "fill";
    case AdOutcome::NoFill: return "nofill";
    case AdOutcome::Fail: return "fail";
    case AdOutcome::Slow: return "slow";
  }
  return "fill";
}

std::optional<AdOutcome> ParseAdOutcome(std::string_view word) {
  for (AdOutcome o : {AdOutcome::Fill, AdOutcome::NoFill, AdOutcome::Fail, AdOutcome::Slow})
    if (word == AdOutcomeName(o)) return o;
  return std::nullopt;
}

bool SimulatedAdNetwork::Reachable() const {
  return world_.app().internetReachability != NetworkReachability::NotReachable;
}

void SimulatedAdNetwork::Later(std::function<void()> run) {
  pending_.push_back({world_.unscaledTime() + Delay(), std::move(run)});
}

// Every adapter that asks is answered, also one that asks while an earlier request is still
// under way (each scene's ads object asks on its own). Once started, the network stays started
// for the whole process, as a device's SDK does: a later scene's adapter is told so at once,
// before its buttons first ask for a video.
void SimulatedAdNetwork::Initialize(const std::string& game_id, bool test_mode, InitializationListener listener) {
  game_id_ = game_id;
  test_mode_ = test_mode;
  if (initialized_ && !initializing_ && Reachable()) {
    if (listener.OnInitializationComplete) listener.OnInitializationComplete();
    return;
  }
  waiting_init_.push_back(std::move(listener));
  if (initializing_) return;
  initializing_ = true;
  Later([this] {
    initializing_ = false;
    const bool ok = Reachable();
    initialized_ = initialized_ || ok;
    auto waiting = std::move(waiting_init_);
    waiting_init_.clear();
    for (auto& l : waiting) {
      if (ok && l.OnInitializationComplete) l.OnInitializationComplete();
      if (!ok && l.OnInitializationFailed) l.OnInitializationFailed(ad_error::kNoNetwork, "The network cannot be reached");
    }
  });
}

void SimulatedAdNetwork::SetMetaData(const MetaData& meta) {
  for (auto& [name, m] : metadata_)
    if (name == meta.name) {
      m = meta;
      return;
    }
  metadata_.emplace_back(meta.name, meta);
}

const MetaData* SimulatedAdNetwork::Current(const std::string& name) const {
  for (auto& [n, m] : metadata_)
    if (n == name) return &m;
  return nullptr;
}

void SimulatedAdNetwork::Load(const std::string& placement, LoadListener listener) {
  Later([this, placement, l = std::move(listener)] {
    auto fail = [&](int code, const std::string& message) {
      if (l.OnFailedToLoad) l.OnFailedToLoad(placement, code, message);
    };
    if (!initialized_) return fail(ad_error::kNotInitialized, "The SDK is not initialised");
    if (!Reachable()) return fail(ad_error::kNoNetwork, "The network cannot be reached");
    if (outcome == AdOutcome::NoFill) return fail(ad_error::kNoFill, "No fill");
    loaded_.insert(placement);
    if (l.OnAdLoaded) l.OnAdLoaded(placement);
  });
}

void SimulatedAdNetwork::Show(const std::string& placement, ShowListener listener) {
  Later([this, placement, l = std::move(listener)]() mutable {
    auto fail = [&](int code, const std::string& message) {
      if (l.OnShowFailure) l.OnShowFailure(placement, code, message);
    };
    if (!initialized_) return fail(ad_error::kNotInitialized, "The SDK is not initialised");
    if (showing_) return fail(ad_error::kNotReady, "Another ad is on screen");
    if (!loaded_.count(placement)) return fail(ad_error::kNotReady, "Placement " + placement + " is not loaded");
    loaded_.erase(placement);  // a loaded ad is shown once
    if (outcome == AdOutcome::Fail) return fail(ad_error::kShowFailed, "The ad could not be played");
    StartShow(placement, std::move(l));
  });
}

void SimulatedAdNetwork::StartShow(std::string placement, ShowListener listener) {
  Showing_ s;
  s.rewarded = rewardedPlacements.count(placement) > 0;
  s.ends_at = world_.unscaledTime() + (s.rewarded ? videoSeconds : interstitialSeconds);
  s.placement = std::move(placement);
  s.listener = std::move(listener);
  BuildOverlay(s);
  showing_ = std::move(s);
  world_.Trace("ad_overlay_shown", {{"placement", showing_->placement}, {"rewarded", showing_->rewarded}});
  RefreshCountdown();
  if (showing_->listener.OnShowStart) showing_->listener.OnShowStart(showing_->placement);
}

// Above the game and kept across scene loads: the SDK's screen belongs to the SDK, not to
// the scene that asked for it.
void SimulatedAdNetwork::BuildOverlay(Showing_& s) {
  GameObject& root = Element(world_, kOverlayName, nullptr);
  root.AddComponent<Canvas>().sortingOrder = kOverlaySortingOrder;
  world_.DontDestroyOnLoad(root);
  // The network's own screen: the ad fills it (a press on it opens the ad), a close button in
  // its top right corner, and for a rewarded ad the seconds left and a skip button.
  Text& title = Label(world_, "Label", root, "Advertisement");
  title.fontSize = 28;
  Corner(title.gameObject(), {0.5f, 1}, {0, -20}, {600, 50});
  std::weak_ptr<SimulatedAdNetwork> self = weak_from_this();
  auto bind = [&](const char* name, void (SimulatedAdNetwork::*press)()) -> GameObject& {
    GameObject& o = Element(world_, name, &root);
    Image& img = o.AddComponent<Image>();
    img.flat = true;
    img.color = {0.25f, 0.3f, 0.4f, 1};
    Label(world_, "Text", o, name).fontSize = 28;
    o.AddComponent<Button>().onClick.AddListener([self, press] {
      if (auto net = self.lock()) ((*net).*press)();
    });
    return o;
  };
  GameObject& picture = bind("Picture", &SimulatedAdNetwork::PressPicture);
  picture.GetComponent<Image>()->color = {0.08f, 0.09f, 0.12f, 0.97f};
  Corner(bind("Close", &SimulatedAdNetwork::PressClose), {1, 1}, {-20, -20}, {160, 64});
  if (s.rewarded) {
    Corner(Label(world_, "Countdown", root, "").gameObject(), {0.5f, 0}, {0, 40}, {400, 50});
    Corner(bind("Skip", &SimulatedAdNetwork::PressSkip), {0, 1}, {20, -20}, {160, 64});
  }
  s.overlay = root;
}

void SimulatedAdNetwork::RefreshCountdown() {
  if (!showing_ || !showing_->rewarded) return;
  GameObject* root = showing_->overlay.get();
  GameObject* label = root ? root->FindChild("Countdown") : nullptr;
  Text* text = label ? label->GetComponent<Text>() : nullptr;
  if (!text) return;
  double left = std::max(0.0, showing_->ends_at - world_.unscaledTime());
  text->text = fmt::format("{}", static_cast<int>(std::ceil(left - 1e-9)));
}

// The show's last word goes out with the next delivery, like every other callback.
void SimulatedAdNetwork::EndShow(ShowCompletionState state) {
  if (!showing_) return;
  Showing_ s = std::move(*showing_);
  showing_.reset();
  if (GameObject* o = s.overlay.get()) world_.Destroy(o);
  world_.Trace("ad_overlay_closed", {{"placement", s.placement}, {"state", StateName(state)}});
  pending_.push_back({world_.unscaledTime(), [s = std::move(s), state] {
                        if (s.listener.OnShowComplete) s.listener.OnShowComplete(s.placement, state);
                      }});
}

void SimulatedAdNetwork::PressClose() {
  if (!showing_) return;
  // A video closed before its end counts as skipped, as the SDK reports it.
  bool early = showing_->rewarded && world_.unscaledTime() < showing_->ends_at;
  EndShow(early ? ShowCompletionState::Skipped : ShowCompletionState::Completed);
}

void SimulatedAdNetwork::PressSkip() {
  if (showing_ && showing_->rewarded) EndShow(ShowCompletionState::Skipped);
}

void SimulatedAdNetwork::PressPicture() {
  if (!showing_) return;
  world_.Trace("ad_clicked", {{"placement", showing_->placement}});
  if (showing_->listener.OnShowClick) showing_->listener.OnShowClick(showing_->placement);
}

void SimulatedAdNetwork::Deliver() {
  const double now = world_.unscaledTime();
  if (showing_) {
    // An overlay something else destroyed (a test clearing the world) ends the show.
    if (!showing_->overlay.get() || now >= showing_->ends_at - 1e-9)
      EndShow(ShowCompletionState::Completed);
    else
      RefreshCountdown();
  }
  // Callbacks may ask for more; those wait for a later frame.
  std::vector<Pending> due;
  auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                     [now](const Pending& p) { return p.due > now + 1e-9; });
  std::move(split, pending_.end(), std::back_inserter(due));
  pending_.erase(split, pending_.end());
  for (auto& p : due) p.run();
}

}  // namespace ws
