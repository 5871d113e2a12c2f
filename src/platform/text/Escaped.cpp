/*
 * Decides byte by byte, in one pass, how each is written.
 */
#include "platform/text/Escaped.h"

#include <fmt/format.h>

namespace ws {

std::string Escaped(std::string_view text, std::string_view alsoEscaped) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where plain char is signed, bytes from 0x80 up would be negative and pass for control bytes
    // below 0x20.
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      out += fmt::format("\\x{:02x}", c);
    } else {
      if (alsoEscaped.find(ch) != std::string_view::npos) out += '\\';
      out += ch;
    }
  }
  return out;
}

}  // namespace ws
