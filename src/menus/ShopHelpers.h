#pragma once
// Small pieces the weapon shop's panels and bars share.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "platform/World.h"

namespace ws::shop {

// How much of an upgrade bar one level fills: level 5 fills it.
inline constexpr float kFillPerLevel = 0.2f;

// A price as the shop's labels show it: plain decimal digits and nothing else ("250"). A sign,
// a space, a thousands separator, "UPGRADED" or a number too large for an int is no price.
inline std::optional<int> ParsePriceLabel(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  int price = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), price);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return price;
}

}  // namespace ws::shop
