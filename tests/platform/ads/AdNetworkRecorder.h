#pragma once
// A test's ad network: it records every request with the consent in force when it was made,
// and answers only when the test tells it to, as the network would (each answer goes to the
// oldest waiting request).
//   auto net = std::make_shared<AdNetworkRecorder>();
//   world.set_service<AdNetwork>(net);
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/AdNetwork.h"

namespace ws {

class AdNetworkRecorder : public AdNetwork {
 public:
  void Initialize(const std::string& game_id, bool test_mode, InitializationListener listener) override {
    init_requests.push_back({game_id, test_mode});
    pending_init_.push_back(std::move(listener));
  }
  void SetMetaData(const MetaData& meta) override {
    metadata_given.push_back(meta);
    metadata_[meta.name] = meta;
  }
  void Load(const std::string& placement, LoadListener listener) override {
    load_requests.push_back({placement, metadata_});
    pending_load_.emplace_back(placement, std::move(listener));
  }
  void Show(const std::string& placement, ShowListener listener) override {
    show_requests.push_back({placement, metadata_});
    pending_show_.emplace_back(placement, std::move(listener));
  }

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
  const MetaData* Current(const std::string& name) const {
    auto it = metadata_.find(name);
    return it == metadata_.end() ? nullptr : &it->second;
  }

  bool CompleteInitialization() {
    if (pending_init_.empty()) return false;
    auto l = std::move(pending_init_.front());
    pending_init_.erase(pending_init_.begin());
    if (l.OnInitializationComplete) l.OnInitializationComplete();
    return true;
  }
  bool FailInitialization(int error, const std::string& message) {
    if (pending_init_.empty()) return false;
    auto l = std::move(pending_init_.front());
    pending_init_.erase(pending_init_.begin());
    if (l.OnInitializationFailed) l.OnInitializationFailed(error, message);
    return true;
  }
  bool FinishLoad(const std::string& placement, bool ok, const std::string& message = {}) {
    LoadListener l;
    if (!Take(pending_load_, placement, l)) return false;
    if (ok) {
      if (l.OnAdLoaded) l.OnAdLoaded(placement);
    } else if (l.OnFailedToLoad) {
      l.OnFailedToLoad(placement, 1, message);
    }
    return true;
  }
  bool FinishShow(const std::string& placement, ShowCompletionState state) {
    ShowListener l;
    if (!Take(pending_show_, placement, l)) return false;
    if (l.OnShowStart) l.OnShowStart(placement);
    if (l.OnShowComplete) l.OnShowComplete(placement, state);
    return true;
  }
  bool FailShow(const std::string& placement, const std::string& message) {
    ShowListener l;
    if (!Take(pending_show_, placement, l)) return false;
    if (l.OnShowFailure) l.OnShowFailure(placement, 1, message);
    return true;
  }
  size_t pending_initializations() const { return pending_init_.size(); }

 private:
  // Takes the oldest waiting listener for a placement out of the list.
  template <class L>
  static bool Take(std::vector<std::pair<std::string, L>>& pending, const std::string& placement, L& out) {
    auto it = std::find_if(pending.begin(), pending.end(), [&](auto& p) { return p.first == placement; });
    if (it == pending.end()) return false;
    out = std::move(it->second);
    pending.erase(it);
    return true;
  }
  std::map<std::string, MetaData> metadata_;
  std::vector<InitializationListener> pending_init_;
  std::vector<std::pair<std::string, LoadListener>> pending_load_;
  std::vector<std::pair<std::string, ShowListener>> pending_show_;
};

}  // namespace ws
