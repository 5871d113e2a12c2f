#pragma once
// The settings store: typed ints, floats and strings by key, with a presence test. Reads come
// from the in-memory copy; every set is handed to the backing store before it returns.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Ops.h"

namespace ws {

// Keys the platform's own packages keep in the player's store start with this prefix; no
// game key does, so the two never collide.
inline constexpr std::string_view kPlatformKeyPrefix = "platform.";

enum class PrefType { Int, Float, String };
using PrefValue = std::variant<int, float, std::string>;

PrefType TypeOf(const PrefValue& v);
const char* PrefTypeName(PrefType t);
std::string PrefValueText(const PrefValue& v);

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
  int GetInt(std::string_view key, int def = 0) const { return get<int>(key, def); }
  float GetFloat(std::string_view key, float def = 0.0f) const { return get<float>(key, def); }
  std::string GetString(std::string_view key, std::string def = {}) const {
    return get<std::string>(key, std::move(def));
  }
  void SetInt(std::string_view key, int v) { Set(key, PrefValue{v}); }
  void SetFloat(std::string_view key, float v) { Set(key, PrefValue{v}); }
  void SetString(std::string_view key, std::string v) { Set(key, PrefValue{std::move(v)}); }
  void Set(std::string_view key, PrefValue v);

  // The stored value of a key, whatever its type; null when absent.
  const PrefValue* Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
  }
  // Every entry, sorted by key.
  std::vector<std::pair<std::string, PrefValue>> List() const;
  size_t size() const { return values_.size(); }

  // Told of every set (the event trace listens here).
  std::function<void(const std::string& key, const PrefValue& v)> on_write;
  // Told when a set could not be made durable (the value still holds for this run).
  std::function<void(const std::string& message)> on_error;

 protected:
  // Make one value durable; return an error message, or empty on success.
  virtual std::string Persist(const std::string& key, const PrefValue& v) = 0;
  std::unordered_map<std::string, PrefValue, StringHash, std::equal_to<>> values_;

 private:
  template <class T>
  T get(std::string_view key, T def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
  }
};

// Keeps values for one run only; serves unit tests.
class MemoryStore : public SettingsStore {
 protected:
  std::string Persist(const std::string&, const PrefValue&) override { return {}; }
};

}  // namespace ws
