#pragma once
// The settings store: typed ints, floats and strings by key, with a presence test. Reads come
// from the in-memory copy; a set changes that copy only once the backing store has taken it.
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

// One key and the value to store under it.
struct PrefWrite {
  std::string key;
  PrefValue value;
};

// A key may hold any bytes but the control ones (below 0x20, and 0x7f): a tab or a newline
// in a key would break every line-based view of the saves.
bool IsValidKey(std::string_view key);
// The key in double quotes with control bytes, quotes and backslashes escaped (\t, \n, \x00),
// safe to put in a message.
std::string QuotedKey(std::string_view key);

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
  int GetInt(std::string_view key, int def = 0) const { return get<int>(key, def); }
  float GetFloat(std::string_view key, float def = 0.0f) const { return get<float>(key, def); }
  std::string GetString(std::string_view key, std::string def = {}) const {
    return get<std::string>(key, std::move(def));
  }

  // Each set returns whether the store took the value. On false (a refused key, a write that
  // did not reach the disk) onError has the reason and the key keeps its old value. Callers
  // for whom a lost write costs nothing (a volume, a prompt flag) may ignore the result; every
  // spend of coins or items checks it.
  bool SetInt(std::string_view key, int v) { return Set(key, PrefValue{v}); }
  bool SetFloat(std::string_view key, float v) { return Set(key, PrefValue{v}); }
  bool SetString(std::string_view key, std::string v) { return Set(key, PrefValue{std::move(v)}); }
  bool Set(std::string_view key, PrefValue v);
  // Several keys in one step, all or none: a purchase and what it pays for land together.
  // A key named twice ends with its last value.
  bool SetMany(std::vector<PrefWrite> writes);

  // Whether the values set this run outlive it. False for a memory store and for a store
  // that could only be opened read-only; their sets succeed for this run alone.
  virtual bool KeepsChanges() const = 0;

  // The stored value of a key, whatever its type; null when absent.
  const PrefValue* Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
  }
  // Every entry, sorted by key.
  std::vector<std::pair<std::string, PrefValue>> List() const;
  size_t size() const { return values_.size(); }

  // Told of every set that was taken (the event trace listens here).
  std::function<void(const std::string& key, const PrefValue& v)> onWrite;
  // Told why a set was not taken.
  std::function<void(const std::string& message)> onError;
  // Sets and batches that did not reach the disk this run (refused keys not counted): what
  // the end of a run reads to say that a save failed.
  size_t failed_saves() const { return failed_saves_; }

 protected:
  // Make the writes durable together; return an error message, or empty on success.
  virtual std::string Persist(const std::vector<PrefWrite>& writes) = 0;
  std::unordered_map<std::string, PrefValue, StringHash, std::equal_to<>> values_;

 private:
  size_t failed_saves_ = 0;
  template <class T>
  T get(std::string_view key, T def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
  }
};

// Keeps values for one run only; serves unit tests and a game that found no usable store.
class MemoryStore : public SettingsStore {
 public:
  bool KeepsChanges() const override { return false; }

 protected:
  std::string Persist(const std::vector<PrefWrite>&) override { return {}; }
};

}  // namespace ws
