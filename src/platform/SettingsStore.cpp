#include "platform/SettingsStore.h"

#include <algorithm>

#include <fmt/format.h>

namespace ws {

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

void SettingsStore::Set(std::string_view key, PrefValue v) {
  std::string k(key);
  std::string err = Persist(k, v);
  if (!err.empty() && on_error) on_error(err);
  auto it = values_.find(key);
  if (it == values_.end())
    it = values_.emplace(k, std::move(v)).first;
  else
    it->second = std::move(v);
  if (on_write) on_write(k, it->second);
}

std::vector<std::pair<std::string, PrefValue>> SettingsStore::List() const {
  std::vector<std::pair<std::string, PrefValue>> out(values_.begin(), values_.end());
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
  return out;
}

}  // namespace ws
