#include "platform/TraceJson.h"

#include <ostream>

namespace ws {

namespace {

nlohmann::ordered_json Triple(const float* v) { return nlohmann::ordered_json::array({v[0], v[1], v[2]}); }

nlohmann::ordered_json ToJson(const TraceValue& v) {
  using K = TraceValue::Kind;
  auto list = [&](auto element) {
    auto a = nlohmann::ordered_json::array();
    for (size_t i = 0; i < v.size(); ++i) a.push_back(element(i));
    return a;
  };
  switch (v.kind()) {
    case K::Null: return nullptr;
    case K::Int: return v.integer();
    case K::Unsigned: return v.unsigned_integer();
    case K::Number: return v.number();
    case K::Bool: return v.boolean();
    case K::Text: return std::string(v.text());
    case K::Vector: return Triple(v.vector());
    case K::Numbers: return list([&](size_t i) { return v.numbers()[i]; });
    case K::Vectors: return list([&](size_t i) {
        const Vector3& p = v.vectors()[i];
        return nlohmann::ordered_json::array({p.x, p.y, p.z});
      });
    case K::Texts: return list([&](size_t i) { return v.texts()[i]; });
  }
  return nullptr;
}

}  // namespace

nlohmann::ordered_json ToJson(const TraceEvent& e) {
  nlohmann::ordered_json j;
  j["event"] = e.name;
  j["frame"] = e.frame;
  for (const TraceField& f : e) j[std::string(f.name)] = ToJson(f.value);
  return j;
}

void JsonLinesSink::Write(const TraceEvent& e) { *out_ << ToJson(e).dump() << "\n"; }

std::vector<nlohmann::ordered_json> TraceCollector::Named(std::string_view event) const {
  std::vector<nlohmann::ordered_json> out;
  for (auto& e : events)
    if (e["event"] == event) out.push_back(e);
  return out;
}

}  // namespace ws
