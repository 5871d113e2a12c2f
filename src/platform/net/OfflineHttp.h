#pragma once
// The network of a device without one: every request fails at the next Deliver, as a real
// client does when no address can be reached.
#include <vector>

#include "platform/net/Http.h"

namespace ws {

class OfflineHttp : public Http {
 public:
  uint64_t Get(const std::string& url, HttpCallback done, HttpOptions options = {}) override;
  void Cancel(uint64_t id) override;
  void Deliver() override;

 private:
  struct Pending {
    uint64_t id;
    std::string url;
    HttpCallback done;
  };
  uint64_t next_id_ = 1;
  std::vector<Pending> pending_;
};

}  // namespace ws
