// Fuzz target for the Arabic shaping call: any bytes, with each choice of the two switches,
// shape without a crash into valid UTF-8 with no U+FEFF filler left behind, one line for each
// line of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text/ArabicFixer.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}

bool ValidUtf8WithoutFiller(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp == 0xFEFF) return false;
    i += n;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool tashkeel = data[0] & 1;
  const bool hindu = data[0] & 2;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string shown = ws::ArabicFixer::Fix(text, tashkeel, hindu);
  Check(ValidUtf8WithoutFiller(shown));
  size_t lines_in = 0, lines_out = 0;
  for (char c : text) lines_in += c == '\n';
  for (char c : shown) lines_out += c == '\n';
  Check(lines_in == lines_out);
  return 0;
}
