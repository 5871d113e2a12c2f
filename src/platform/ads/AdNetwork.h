#pragma once
// The ad network SDK as the game sees it: initialise, consent metadata, load and show by
// placement id, with listener callbacks, always called back on the main thread. Reach it as
// world.service<AdNetwork>(); a real SDK or a simulated network is put in its place with
// world.set_service<AdNetwork>(...) at start-up.
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace ws {

// A named record of string entries handed to the SDK, e.g. "gdpr" with "consent" = "true".
struct MetaData {
  std::string name;
  std::map<std::string, std::string> entries;
  void Set(const std::string& key, std::string value) { entries[key] = std::move(value); }
};

enum class ShowCompletionState { Completed, Skipped, Unknown };

struct InitializationListener {
  std::function<void()> OnInitializationComplete;
  std::function<void(int error, const std::string& message)> OnInitializationFailed;
};

struct LoadListener {
  std::function<void(const std::string& placement)> OnAdLoaded;
  std::function<void(const std::string& placement, int error, const std::string& message)> OnFailedToLoad;
};

struct ShowListener {
  std::function<void(const std::string& placement)> OnShowStart;
  std::function<void(const std::string& placement)> OnShowClick;
  std::function<void(const std::string& placement, ShowCompletionState)> OnShowComplete;
  std::function<void(const std::string& placement, int error, const std::string& message)> OnShowFailure;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  virtual void Initialize(const std::string& game_id, bool test_mode, InitializationListener listener) = 0;
  // A record with the same name replaces the earlier one; later requests carry it.
  virtual void SetMetaData(const MetaData& meta) = 0;
  virtual void Load(const std::string& placement, LoadListener listener) = 0;
  virtual void Show(const std::string& placement, ShowListener listener) = 0;
  // Runs the listener callbacks that are due. World::Step calls it at the start of every
  // frame, before any behaviour runs, so callbacks never land in the middle of a frame's walk.
  virtual void Deliver() {}

  // What world.service<AdNetwork>() makes when nothing was set: the offline stand-in.
  static std::shared_ptr<AdNetwork> MakeDefault();
};

}  // namespace ws
