/*
 * Keeps one JSON object of settings in memory and refreshes it over HTTP. A fetch passes its body
 * to Accept, which swaps in the new object only once its checks have passed, and Done then tells
 * the subscribers. Readers such as GetInt look only at the object held now, so they work before
 * and during a fetch.
 */
#include "platform/config/RemoteConfig.h"

#include <climits>

#include <fmt/format.h>

#include "platform/ContentFile.h"
#include "platform/World.h"
#include "platform/net/Http.h"

namespace ws {

uint64_t RemoteConfig::Subscribe(FetchCompleted handler) {
  handlers_.emplace_back(next_id_, std::move(handler));
  return next_id_++;
}

void RemoteConfig::Unsubscribe(uint64_t id) {
  std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

bool RemoteConfig::Has(std::string_view key) const { return config_.contains(key); }

bool RemoteConfig::IsInt(std::string_view key) const {
  auto it = config_.find(key);
  if (it == config_.end() || !it->is_number_integer()) return false;
  // Non-negative numbers parse as unsigned and must be compared as such: 18446744073709551615 read
  // as long long would become -1 and pass the range test below.
  if (it->is_number_unsigned()) return it->get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
  long long v = it->get<long long>();
  return v >= INT_MIN && v <= INT_MAX;
}

int RemoteConfig::GetInt(std::string_view key, int fallback) const {
  return IsInt(key) ? static_cast<int>(config_.find(key)->get<long long>()) : fallback;
}

bool RemoteConfig::Accept(const std::string& body, std::string& why) {
  if (body.size() > maxBytes) {
    why = fmt::format("the document is {} bytes, more than the {} allowed", body.size(), maxBytes);
    return false;
  }
  nlohmann::json doc;
  if (std::string fault; !ParseJsonText(body, doc, fault)) {
    why = "the document is " + fault;
    return false;
  }
  if (!doc.is_object()) {
    why = "the document is not a JSON object of named settings";
    return false;
  }
  // Replaces the whole object instead of merging, so a key absent from the new document reads as
  // the fallback again.
  config_ = std::move(doc);
  return true;
}

void RemoteConfig::FetchConfigs(World& world) {
  if (url.empty()) {
    world.log().Debug("Remote configuration: no address is set; nothing fetched");
    return;
  }
  if (fetching_) return;
  fetching_ = true;
  HttpOptions options;
  options.maxBytes = maxBytes;
  options.timeoutMs = timeoutMs;
  // The request does not keep the config alive: if it is gone when the answer comes, lock() gives
  // null and the answer is dropped.
  std::weak_ptr<RemoteConfig> self = weak_from_this();
  World* w = &world;
  world.service<Http>().Get(
      url,
      [self, w](const HttpResponse& r) {
        auto config = self.lock();
        if (!config) return;
        // Cleared before the handlers run, so that one of them may start another fetch.
        config->fetching_ = false;
        std::string why;
        if (!r.ok()) {
          why = r.error.empty() ? fmt::format("status {}", r.status) : r.error;
        } else if (!config->Accept(r.body, why)) {
        } else {
          config->Done(*w, {config->url, r.body.size(), r.ms});
          return;
        }
        w->log().Write(LogLevel::Warning, "RemoteConfig",
                       fmt::format("Remote configuration from {}: {}; the settings in force are kept", config->url, why));
      },
      options);
}

void RemoteConfig::Done(World&, const ConfigResponse& r) {
  // A handler may unsubscribe itself or others while the list is walked.
  auto handlers = handlers_;
  // Walks the copy but checks the live list before each call: if handler 1 removes handler 2, 2 is
  // skipped. One added meanwhile waits for the next fetch.
  for (auto& [id, h] : handlers)
    if (std::any_of(handlers_.begin(), handlers_.end(), [id = id](const auto& x) { return x.first == id; })) h(r);
}

}  // namespace ws
