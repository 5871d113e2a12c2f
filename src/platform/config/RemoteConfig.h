#pragma once
// The remote-configuration service: a small JSON object fetched over HTTP from an address set
// at start-up, read afterwards key by key. Subscribers hear of each fetch that brought a
// usable document, on the main thread (the answer comes through world.service<Http>()). A
// fetch that fails, or brings a document that is not a JSON object or is too long, changes
// nothing and writes one warning; the values of the last good fetch stay in force.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ws {

class World;

struct ConfigResponse {
  std::string url;
  size_t bytes = 0;
  double ms = 0;
};

class RemoteConfig : public std::enable_shared_from_this<RemoteConfig> {
 public:
  std::string url;                  // empty: no configuration is fetched
  size_t maxBytes = 64 * 1024;      // a document is a few bytes; anything this long is refused
  long timeoutMs = 10000;

  using FetchCompleted = std::function<void(const ConfigResponse&)>;
  uint64_t Subscribe(FetchCompleted handler);
  void Unsubscribe(uint64_t id);
  size_t subscriberCount() const { return handlers_.size(); }

  // Asks for the document; a fetch asked for while one is under way joins that one.
  void FetchConfigs(World& world);
  bool fetching() const { return fetching_; }

  bool Has(std::string_view key) const;
  // Whether the key holds a whole number that fits an int.
  bool IsInt(std::string_view key) const;
  int GetInt(std::string_view key, int fallback = 0) const;

  // Takes a document as a fetch would (tests and tools); false with the reason when refused.
  bool Accept(const std::string& body, std::string& why);

 private:
  void Done(World& world, const ConfigResponse& r);
  nlohmann::json config_ = nlohmann::json::object();
  std::vector<std::pair<uint64_t, FetchCompleted>> handlers_;
  uint64_t next_id_ = 1;
  bool fetching_ = false;
};

}  // namespace ws
