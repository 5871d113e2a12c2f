#include "platform/text/ArabicFixer.h"

#include <fribidi.h>

#include <cstdint>
#include <vector>

namespace ws {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kZeroWidthNoBreak = 0xFEFF;  // what FriBidi leaves where a lam-alef ligature took two letters

// One code point from `s` at `i`, moving `i` past it; bad or overlong sequences, surrogates
// and values past U+10FFFF read as one U+FFFD per byte.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  if (i + extra >= s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += extra + 1;
  return cp;
}

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The marks that "tashkeel" names: tanween, the short vowels, shadda, sukun, and the dagger alef.
bool IsTashkeel(char32_t c) { return (c >= 0x064B && c <= 0x0652) || c == 0x0670; }

// One line, already decoded: shaped and put in visual order, in place.
void ShapeLine(std::vector<FriBidiChar>& line) {
  const auto len = static_cast<FriBidiStrIndex>(line.size());
  if (len == 0) return;
  std::vector<FriBidiCharType> types(line.size());
  std::vector<FriBidiBracketType> brackets(line.size());
  std::vector<FriBidiLevel> levels(line.size());
  std::vector<FriBidiJoiningType> joining(line.size());
  fribidi_get_bidi_types(line.data(), len, types.data());
  fribidi_get_bracket_types(line.data(), len, types.data(), brackets.data());
  FriBidiParType base = FRIBIDI_PAR_ON;  // the first strong letter decides the line's direction
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()) == 0) return;
  fribidi_get_joining_types(line.data(), len, joining.data());
  std::vector<FriBidiArabicProp> props(joining.begin(), joining.end());
  fribidi_join_arabic(types.data(), len, levels.data(), props.data());
  const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
  fribidi_shape(flags, levels.data(), len, props.data(), line.data());
  if (fribidi_reorder_line(flags, types.data(), len, 0, base, levels.data(), line.data(), nullptr) == 0) return;
  std::erase(line, static_cast<FriBidiChar>(kZeroWidthNoBreak));
}

}  // namespace

std::string ArabicFixer::Fix(std::string_view utf8, bool tashkeel, bool hinduNumbers) {
  if (utf8.size() > kMaxBytes) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 2);
  std::vector<FriBidiChar> line;
  size_t i = 0;
  while (true) {
    const bool end = i >= utf8.size();
    const char32_t c = end ? U'\n' : NextCodePoint(utf8, i);
    if (c == U'\n') {
      ShapeLine(line);
      for (FriBidiChar ch : line) Append(out, ch);
      line.clear();
      if (end) break;
      out += '\n';
      continue;
    }
    if (!tashkeel && IsTashkeel(c)) continue;
    if (hinduNumbers && c >= U'0' && c <= U'9') {
      line.push_back(0x0660 + (c - U'0'));
      continue;
    }
    line.push_back(c);
  }
  return out;
}

}  // namespace ws
