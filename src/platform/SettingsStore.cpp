/*
 * Checks, saves and then publishes settings. Set wraps one write as a batch, and SetMany takes
 * each batch through key check, Persist, the in-memory map and onWrite, in that order, so a
 * failure leaves the map as it was.
 */
#include "platform/SettingsStore.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/text/Escaped.h"

namespace ws {

// Relies on PrefType listing its kinds in the order of the variant's alternatives: a float has
// index 1, which is PrefType::Float.
PrefType TypeOf(const PrefValue& v) { return static_cast<PrefType>(v.index()); }

const char* PrefTypeName(PrefType t) {
  switch (t) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "?";
}

std::string PrefValueText(const PrefValue& v) {
  switch (TypeOf(v)) {
    case PrefType::Int: return std::to_string(std::get<int>(v));
    case PrefType::Float: return fmt::format("{}", std::get<float>(v));
    case PrefType::String: return std::get<std::string>(v);
  }
  return {};
}

namespace {
// Bytes are compared unsigned, so a UTF-8 byte such as 0xC3 is not taken for a negative number
// below 0x20.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }
}  // namespace

bool IsValidKey(std::string_view key) {
  return std::none_of(key.begin(), key.end(), [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

std::string QuotedKey(std::string_view key) { return "\"" + Escaped(key, "\"\\") + "\""; }

bool SettingsStore::Set(std::string_view key, PrefValue v) {
  std::vector<PrefWrite> one;
  one.push_back({std::string(key), std::move(v)});
  return SetMany(std::move(one));
}

bool SettingsStore::SetMany(std::vector<PrefWrite> writes) {
  // Every key is checked before anything is saved, so one bad key refuses the whole batch.
  for (const PrefWrite& w : writes) {
    if (IsValidKey(w.key)) continue;
    if (onError)
      onError(fmt::format("the settings key {} has a control character; nothing was saved",
                           QuotedKey(w.key)));
    return false;
  }
  if (writes.empty()) return true;
  if (std::string err = Persist(writes); !err.empty()) {
    ++failed_saves_;
    if (onError) onError(err);
    return false;
  }
  for (PrefWrite& w : writes) {
    auto it = values_.find(w.key);
    if (it == values_.end())
      it = values_.emplace(w.key, std::move(w.value)).first;
    else
      it->second = std::move(w.value);
    // Passes the stored value, because w.value has been moved from; a key named twice is reported
    // twice.
    if (onWrite) onWrite(w.key, it->second);
  }
  return true;
}

std::vector<std::pair<std::string, PrefValue>> SettingsStore::List() const {
  std::vector<std::pair<std::string, PrefValue>> out(values_.begin(), values_.end());
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
  return out;
}

}  // namespace ws
