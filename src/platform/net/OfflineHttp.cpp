#include "platform/net/OfflineHttp.h"

#include <algorithm>

namespace ws {

std::shared_ptr<Http> Http::MakeDefault() { return std::make_shared<OfflineHttp>(); }

uint64_t OfflineHttp::Get(const std::string& url, HttpCallback done, HttpOptions) {
  uint64_t id = next_id_++;
  pending_.push_back({id, url, std::move(done)});
  return id;
}

void OfflineHttp::Cancel(uint64_t id) {
  std::erase_if(pending_, [id](const Pending& p) { return p.id == id; });
}

void OfflineHttp::Deliver() {
  // A callback may start another request: that one fails at the next Deliver.
  std::vector<Pending> due;
  due.swap(pending_);
  for (auto& p : due) {
    HttpResponse r;
    r.url = p.url;
    r.isNetworkError = true;
    r.error = "no network";
    if (p.done) p.done(r);
  }
}

}  // namespace ws
