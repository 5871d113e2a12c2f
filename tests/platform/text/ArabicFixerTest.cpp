#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/ArabicFixer.h"

namespace ws {
namespace {

// The code points of UTF-8 text, to compare against known presentation forms.
std::u32string CodePoints(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += n;
  }
  return out;
}

TEST(ArabicFixer, ShapesPhrasesIntoTheirPresentationFormsInVisualOrder) {
  struct Case {
    const char* text;
    bool tashkeel;
    bool hindu;
    std::u32string shown;
  };
  const Case cases[] = {
      // seen initial, lam-alef final ligature (its filler removed), meem isolated; right to left
      {"سلام", false, true, U"\uFEE1\uFEFC\uFEB3"},
      // meem initial, reh final, hah initial, beh medial, alef final
      {"مرحبا", false, true, U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
      // the diacritics dropped give the same letters as the bare word
      {"مَرْحَبًا", false, true, U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
      // a number stays left to right at the left end of a right-to-left line
      {"المستوى 5", false, true, U"\u0665 \uFEEF\uFEEE\uFE98\uFEB4\uFEE4\uFEDF\uFE8D"},
      {"المستوى 5", false, false, U"5 \uFEEF\uFEEE\uFE98\uFEB4\uFEE4\uFEDF\uFE8D"},
      // ain initial, meem medial, lam medial, teh marbuta final; the sign before a number
      // takes the line's direction, so it ends up on the number's right
      {"+100 عملة", false, true, U"\uFE94\uFEE0\uFEE4\uFECB \u0661\u0660\u0660+"},
      {"+100 عملة", false, false, U"\uFE94\uFEE0\uFEE4\uFECB 100+"},
      // two lines, each shaped on its own
      {"سلام\nمرحبا", false, true, U"\uFEE1\uFEFC\uFEB3\n\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
      // left-to-right text is left alone (apart from the digits when asked)
      {"Play", false, true, U"Play"},
      {"Level 12", false, false, U"Level 12"},
      {"", false, true, U""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CodePoints(ArabicFixer::Fix(c.text, c.tashkeel, c.hindu)), c.shown);
  }
}

TEST(ArabicFixer, KeepsTheDiacriticsWhenAsked) {
  const std::u32string kept = CodePoints(ArabicFixer::Fix("مَرْحَبًا", true, true));
  EXPECT_NE(kept.find(U'\u064E'), std::u32string::npos) << "fatha kept";
  EXPECT_NE(kept.find(U'\u0652'), std::u32string::npos) << "sukun kept";
  EXPECT_NE(kept.find(U'\uFEE3'), std::u32string::npos) << "the letters still join around the marks";
  EXPECT_EQ(CodePoints(ArabicFixer::Fix("مَرْحَبًا", false, true)).find(U'\u064E'), std::u32string::npos);
}

TEST(ArabicFixer, ReadsBrokenUtf8AsReplacementCharacters) {
  EXPECT_EQ(CodePoints(ArabicFixer::Fix("a\xff" "b\xd8", false, false)), U"a\uFFFDb\uFFFD");
  EXPECT_EQ(CodePoints(ArabicFixer::Fix("\xed\xa0\x80", false, false)), U"\uFFFD\uFFFD\uFFFD") << "a surrogate";
  EXPECT_EQ(CodePoints(ArabicFixer::Fix("\xc0\xaf", false, false)), U"\uFFFD\uFFFD") << "an overlong slash";
}

}  // namespace
}  // namespace ws
