/*
 * Queues each ad request with its listener and leaves it unanswered until a caller settles it
 * through one of the Complete, Fail or Finish methods. Requests are also logged, loads and shows
 * together with the metadata in force. Each settling method takes the oldest matching listener off
 * its list, calls whichever callbacks are set, and returns false when nobody was waiting.
 */
#include "platform/ads/AdNetwork.h"

#include <algorithm>

namespace ws {

namespace {

// Takes the oldest waiting listener for a placement out of the list.
template <class L>
bool TakeFor(std::vector<std::pair<std::string, L>>& pending, const std::string& placement, L& out) {
  auto it = std::find_if(pending.begin(), pending.end(), [&](auto& p) { return p.first == placement; });
  if (it == pending.end()) return false;
  // Moved out before the erase, which destroys the element. With A1, B1, A2 waiting, settling A
  // takes A1 and leaves B1, A2 in order.
  out = std::move(it->second);
  pending.erase(it);
  return true;
}

}  // namespace

void AdNetwork::Initialize(const std::string& game_id, bool test_mode, InitializationListener listener) {
  init_requests.push_back({game_id, test_mode});
  pending_init_.push_back(std::move(listener));
}

void AdNetwork::SetMetaData(const MetaData& meta) {
  // Keeps repeated records too, while metadata_ holds just the latest per name.
  metadata_given.push_back(meta);
  metadata_[meta.name] = meta;
}

void AdNetwork::Load(const std::string& placement, LoadListener listener) {
  load_requests.push_back({placement, metadata_});
  pending_load_.emplace_back(placement, std::move(listener));
}

void AdNetwork::Show(const std::string& placement, ShowListener listener) {
  show_requests.push_back({placement, metadata_});
  pending_show_.emplace_back(placement, std::move(listener));
}

const MetaData* AdNetwork::Current(const std::string& name) const {
  auto it = metadata_.find(name);
  return it == metadata_.end() ? nullptr : &it->second;
}

bool AdNetwork::CompleteInitialization() {
  if (pending_init_.empty()) return false;
  auto l = std::move(pending_init_.front());
  // Removed before the callback runs, so a callback that calls Initialize again queues a fresh
  // listener without disturbing this one.
  pending_init_.erase(pending_init_.begin());
  if (l.OnInitializationComplete) l.OnInitializationComplete();
  return true;
}

bool AdNetwork::FailInitialization(int error, const std::string& message) {
  if (pending_init_.empty()) return false;
  auto l = std::move(pending_init_.front());
  pending_init_.erase(pending_init_.begin());
  if (l.OnInitializationFailed) l.OnInitializationFailed(error, message);
  return true;
}

bool AdNetwork::FinishLoad(const std::string& placement, bool ok, const std::string& message) {
  LoadListener l;
  if (!TakeFor(pending_load_, placement, l)) return false;
  if (ok) {
    if (l.OnAdLoaded) l.OnAdLoaded(placement);
  } else if (l.OnFailedToLoad) {
    // Every failed load reports error code 1; only the message varies.
    l.OnFailedToLoad(placement, 1, message);
  }
  return true;
}

bool AdNetwork::FinishShow(const std::string& placement, ShowCompletionState state) {
  ShowListener l;
  if (!TakeFor(pending_show_, placement, l)) return false;
  // Start and completion arrive back to back within this call, in that order.
  if (l.OnShowStart) l.OnShowStart(placement);
  if (l.OnShowComplete) l.OnShowComplete(placement, state);
  return true;
}

bool AdNetwork::FailShow(const std::string& placement, const std::string& message) {
  ShowListener l;
  if (!TakeFor(pending_show_, placement, l)) return false;
  if (l.OnShowFailure) l.OnShowFailure(placement, 1, message);
  return true;
}

}  // namespace ws
