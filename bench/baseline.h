#pragma once
// Plain C++ baselines. The objects are made in another file so the compiler cannot see their
// type at the call site: the loop pays for real virtual calls, as the frame walk does.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ws::bench {

struct Base {
  virtual ~Base() = default;
  virtual void Update() = 0;
};

std::unique_ptr<Base> MakePlain();

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using CallTable = std::unordered_map<std::string, void (*)(int*), NameHash, std::equal_to<>>;
// A few names, "Hit" among them, each calling a function defined in baseline.cpp.
CallTable MakeCallTable();

}  // namespace ws::bench
