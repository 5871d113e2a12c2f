/*
 * Fix decodes UTF-8 into code points, drops marks or swaps digits on the way, and gathers the rest
 * into one buffer until a line break. ShapeLine rewrites that buffer in place through FriBidi, and
 * Append encodes it back to UTF-8. The buffer is cleared after each line, so one line's direction
 * cannot affect the next.
 */
#include "platform/text/ArabicFixer.h"

#include <fribidi.h>

#include <cstdint>
#include <vector>

#include "platform/text/Utf8.h"

namespace ws {

namespace {

using utf8::kReplacement;
using utf8::NextCodePoint;
constexpr char32_t kZeroWidthNoBreak = 0xFEFF;  // what FriBidi leaves where a lam-alef ligature took two letters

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
  // Zero means FriBidi failed; the line then stays unshaped, in its logical order.
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()) == 0) return;
  fribidi_get_joining_types(line.data(), len, joining.data());
  // The joining types are only starting values: fribidi_join_arabic updates them in place to the
  // form each letter takes beside its neighbours.
  std::vector<FriBidiArabicProp> props(joining.begin(), joining.end());
  fribidi_join_arabic(types.data(), len, levels.data(), props.data());
  const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
  fribidi_shape(flags, levels.data(), len, props.data(), line.data());
  // Reordering follows shaping because joining works on logical order; on failure the line keeps
  // its joined forms, unreordered and with the fillers still in it.
  if (fribidi_reorder_line(flags, types.data(), len, 0, base, levels.data(), line.data(), nullptr) == 0) return;
  std::erase(line, static_cast<FriBidiChar>(kZeroWidthNoBreak));
}

}  // namespace

std::string ArabicFixer::Fix(std::string_view utf8, bool tashkeel, bool hinduNumbers) {
  if (utf8.size() > kMaxBytes) return std::string(utf8);
  std::string out;
  // A two-byte Arabic letter becomes a three-byte presentation form, so 200 bytes of letters can
  // grow to 300.
  out.reserve(utf8.size() + utf8.size() / 2);
  std::vector<FriBidiChar> line;
  size_t i = 0;
  while (true) {
    // The end of input acts as a last line break, so an unterminated line is still shaped, but no
    // '\n' is added.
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
      // '7' minus '0' is 7, which gives U+0667.
      line.push_back(0x0660 + (c - U'0'));
      continue;
    }
    line.push_back(c);
  }
  return out;
}

}  // namespace ws
