#include "promotion/remote_more_games_global.h"

#include <fmt/format.h>

#include "platform/Random.h"
#include "platform/device/Application.h"
#include "promotion/BuildSettings.h"
#include "promotion/links.h"
#include "startup/DebugLog.h"

namespace ws {

void remote_more_games_global::Register(Ops<remote_more_games_global>& ops) {
  ops.field("account_name_is", &remote_more_games_global::account_name_is)
      .field("serverUrl", &remote_more_games_global::serverUrl)
      .field("account_string", &remote_more_games_global::account_string)
      .add("fetch_new_url", &remote_more_games_global::fetch_new_url)
      .add("MoreApps", &remote_more_games_global::MoreApps);
}

void remote_more_games_global::Start() {
  const auto& sites = BuildSettings::Shipped().more_games_sites;
  const PromotionSite& run = world().service<PromotionSite>();
  const int code = static_cast<int>(account_name_is);
  if (!run.moreGamesUrl.empty())
    account_string = run.moreGamesUrl;  // `--more-games-url`: this run's base, whatever the account
  else if (code >= 0 && static_cast<size_t>(code) < sites.size())
    account_string = run.Local(sites[static_cast<size_t>(code)]);
  fetch_new_url();
}

void remote_more_games_global::fetch_new_url() {
  if (world().app().platform != RuntimePlatform::Android) return;
  const int n = world().random().Range(1, 4);
  serverUrl = account_string + std::to_string(n) + ".html";
  MoreApps();
}

void remote_more_games_global::MoreApps() {
  HttpOptions options;
  // Room for a page somewhat over the limit, so that one is told apart from a failed request.
  options.maxBytes = kMaxPageBytes * 4;
  StartCoroutine(WaitForRequest(StartGet(world(), serverUrl, options)));
}

Routine remote_more_games_global::WaitForRequest(PendingReply request) {
  co_await wait_until(Arrived(request));
  const HttpResponse& r = **request;
  const bool answered = r.status >= 200 && r.status < 300;
  if (r.ok() && r.body.size() <= kMaxPageBytes) {
    // The page's whole body is the link, as it stands: it is only ever opened through the
    // link opener, which refuses anything but web and store links.
    links::more_games_link1 = r.body;
    world().Trace("more_games_page", {{"url", r.url}, {"ok", true}, {"bytes", r.body.size()}});
    co_return;
  }
  world().Trace("more_games_page", {{"url", r.url}, {"ok", false}, {"bytes", r.body.size()}});
  if (r.ok())
    world().log().Warning(fmt::format("More-games page {} refused: longer than {} bytes; the link stays {}", r.url,
                                      kMaxPageBytes, links::more_games_link1));
  else if (answered && r.isNetworkError)  // the server answered, the body did not come whole
    world().log().Warning(
        fmt::format("More-games page {} refused: {}; the link stays {}", r.url, r.error, links::more_games_link1));
  else
    DebugLog(world(), fmt::format("More-games page {} failed: {}", r.url, r.error));
}

}  // namespace ws
