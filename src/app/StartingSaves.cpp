/*
 * Loads the recorded rows into the store's values and writes a single value back out as a row the
 * constructor can read again.
 */
#include "app/StartingSaves.h"

namespace ws {

StartingSaves::StartingSaves(const nlohmann::ordered_json& rows, bool keeps) : keeps_(keeps) {
  for (auto& [key, v] : rows.items()) {
    // A row with several tags counts as int first, then float.
    if (v.contains("int")) values_[key] = PrefValue{v["int"].get<int>()};
    else if (v.contains("float")) values_[key] = PrefValue{v["float"].get<float>()};
    else values_[key] = PrefValue{v.at("string").get<std::string>()};
  }
}

nlohmann::ordered_json StartingSaves::Row(const PrefValue& v) {
  if (auto* i = std::get_if<int>(&v)) return {{"int", *i}};
  if (auto* f = std::get_if<float>(&v)) return {{"float", *f}};
  return {{"string", std::get<std::string>(v)}};
}

}  // namespace ws
