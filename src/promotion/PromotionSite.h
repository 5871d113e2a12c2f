#pragma once
// Downloads of the promotion behaviours: the run's site addresses and a GET a routine can
// wait on.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/World.h"
#include "platform/net/Http.h"

namespace ws {

// Set by the runner for one run: addresses that replace the build's account tables, and the
// site the run serves itself in place of the local default one.
struct PromotionSite {
  PromotionSite() = default;
  explicit PromotionSite(std::string site) : siteUrl(std::move(site)) {}

  std::string siteUrl;       // the catalogue site (`--site-url`); empty: the account table's
  std::string moreGamesUrl;  // the more-games base (`--more-games-url`); empty: the table's
  std::string localSite;     // "http://127.0.0.1:PORT/" served in-process; empty: none

  // Where the build's addresses point by default: `wavestrike serve content/site` on its port.
  static constexpr std::string_view kLocalDefault = "http://127.0.0.1:8080/";
  static bool OnLocalDefault(const std::string& address) { return address.rfind(kLocalDefault, 0) == 0; }

  // A build address, moved onto the in-process site when it is on the local default one.
  std::string Local(const std::string& address) const {
    if (localSite.empty() || !OnLocalDefault(address)) return address;
    return localSite + address.substr(kLocalDefault.size());
  }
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
