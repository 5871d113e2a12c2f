#pragma once
// Whole-word number reading for the command line and the console: "12x" is not 12.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace ws {

template <class Int>
bool ParseInt(const std::string& s, Int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Finite values only.
inline bool ParseDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace ws
