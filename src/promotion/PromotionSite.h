#pragma once
// Downloads of the promotion behaviours: the run's site override (`--site-url`) and a GET a
// routine can wait on.
#include <memory>
#include <optional>
#include <string>

#include "platform/World.h"
#include "platform/net/Http.h"

namespace ws {

// Set by the runner for one run: replaces the publishing account's site address.
struct PromotionSite {
  std::string siteUrl;  // empty: the account table's address
};

// The answer of a GET, once it has come (the routine waits with wait_until(Arrived(reply))).
using PendingReply = std::shared_ptr<std::optional<HttpResponse>>;

inline PendingReply StartGet(World& world, const std::string& url, HttpOptions options) {
  auto reply = std::make_shared<std::optional<HttpResponse>>();
  world.service<Http>().Get(url, [reply](const HttpResponse& r) { *reply = r; }, options);
  return reply;
}

inline auto Arrived(const PendingReply& reply) {
  return [reply] { return reply->has_value(); };
}

}  // namespace ws
