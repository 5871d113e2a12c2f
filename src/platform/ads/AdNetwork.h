#pragma once
// The ad network SDK as the game sees it: initialise, consent metadata, load and show by
// placement id, with listener callbacks. This class stands in for a real SDK: it records what
// it was given and answers only when told to (a test, the console or a later real SDK does),
// always on the main thread. Reach it as world.service<AdNetwork>(); a real SDK replaces it
// through world.set_service<AdNetwork>(...).
#include <functional>
#include <map>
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

  virtual void Initialize(const std::string& game_id, bool test_mode, InitializationListener listener);
  // A record with the same name replaces the earlier one; later requests carry it.
  virtual void SetMetaData(const MetaData& meta);
  virtual void Load(const std::string& placement, LoadListener listener);
  virtual void Show(const std::string& placement, ShowListener listener);

  // ---- what it was given
  struct InitRequest {
    std::string game_id;
    bool test_mode = false;
  };
  struct AdRequest {
    std::string placement;
    std::map<std::string, MetaData> metadata;  // in force when the request was made
  };
  std::vector<InitRequest> init_requests;
  std::vector<MetaData> metadata_given;  // every record, in order
  std::vector<AdRequest> load_requests;
  std::vector<AdRequest> show_requests;
  // The record of that name in force now; null when none was given.
  const MetaData* Current(const std::string& name) const;

  // ---- answering, as the network would (each answers the oldest waiting request)
  bool CompleteInitialization();
  bool FailInitialization(int error, const std::string& message);
  bool FinishLoad(const std::string& placement, bool ok, const std::string& message = {});
  bool FinishShow(const std::string& placement, ShowCompletionState state);
  bool FailShow(const std::string& placement, const std::string& message);
  size_t pending_initializations() const { return pending_init_.size(); }

 private:
  std::map<std::string, MetaData> metadata_;
  std::vector<InitializationListener> pending_init_;
  std::vector<std::pair<std::string, LoadListener>> pending_load_;
  std::vector<std::pair<std::string, ShowListener>> pending_show_;
};

}  // namespace ws
