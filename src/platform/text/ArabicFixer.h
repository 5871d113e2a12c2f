#pragma once
// Arabic text made ready for a label that draws glyphs left to right one by one: letters in
// their joined presentation forms (initial, medial, final, isolated, the lam-alef ligatures)
// and every line in visual order. Lines without right-to-left text come back as they were.
// Shaping is done by FriBidi.
#include <string>
#include <string_view>

namespace ws {

class ArabicFixer {
 public:
  // `tashkeel`: keep the diacritics (harakat, shadda, sukun); false drops them.
  // `hinduNumbers`: write the digits 0-9 as Eastern Arabic digits (U+0660-U+0669).
  // Input that is not valid UTF-8 has each bad byte replaced by U+FFFD; lines are split at
  // '\n' and each is shaped on its own.
  static std::string Fix(std::string_view utf8, bool tashkeel = true, bool hinduNumbers = true);

  // Longest text shaped, in bytes; longer text is returned untouched (a label never needs more).
  static constexpr size_t kMaxBytes = 1 << 20;
};

}  // namespace ws
