#pragma once
// Walking UTF-8 text one character (code point) at a time.
#include <string_view>

namespace ws::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// The code point of `s` at byte `i`, moving `i` past it. Bad or overlong sequences,
// surrogates and values past U+10FFFF read as one U+FFFD per byte. `i` must be before the end.
char32_t NextCodePoint(std::string_view s, size_t& i);

}  // namespace ws::utf8
