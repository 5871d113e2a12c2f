#pragma once
// Text written on one line for a person to read back: a key, a saved value, a console answer.
#include <string>
#include <string_view>

namespace ws {

// `text` with its line breaks and tabs as \n, \r and \t, every other control byte as \xNN,
// and each character of `alsoEscaped` (a backslash, a quote) behind a backslash. Bytes from
// 0x80 up pass as they are, so UTF-8 text stays readable.
std::string Escaped(std::string_view text, std::string_view alsoEscaped = {});

}  // namespace ws
