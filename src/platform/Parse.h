#pragma once
// Whole-word number reading for the command line, the console and content files, one rule
// for ints and floats: plain decimal text read to its end ("12x" is not 12), no leading
// spaces, no "+", no "0x" form, and a value the type can hold. Every finite float is
// accepted, subnormals too; a value so small that it would be stored as 0 is refused rather
// than rounded away.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace ws {

enum class NumberFault { None, NotANumber, TooLarge, TooSmall };

template <class Num>
NumberFault ReadNumber(const std::string& s, Num& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  if (p != end || ec == std::errc::invalid_argument) return NumberFault::NotANumber;
  if (ec == std::errc::result_out_of_range) {
    if constexpr (std::is_floating_point_v<Num>) {
      // The text is a well-formed number; its magnitude says which way it fell out.
      if (std::fabs(std::strtod(s.c_str(), nullptr)) < 1) return NumberFault::TooSmall;
    }
    return NumberFault::TooLarge;
  }
  if constexpr (std::is_floating_point_v<Num>) {
    if (!std::isfinite(out)) return NumberFault::NotANumber;  // "inf", "nan"
  }
  return NumberFault::None;
}

template <class Int>
bool ParseInt(const std::string& s, Int& out) {
  return ReadNumber(s, out) == NumberFault::None;
}

inline bool ParseFloat(const std::string& s, float& out) { return ReadNumber(s, out) == NumberFault::None; }
inline bool ParseDouble(const std::string& s, double& out) { return ReadNumber(s, out) == NumberFault::None; }

}  // namespace ws
