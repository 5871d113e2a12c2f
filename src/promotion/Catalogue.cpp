/*
 * Turns the raw catalogue text and the icon atlas into lists indexed by slot. Read refuses text
 * that is empty, too large or not valid UTF-8, then splits it and hands out the entries by
 * position, joining each package id to the store prefix. CutIcons numbers its sprites by the same
 * slots 1 to 16, so an icon, a name and a link with one index belong together. The functions keep
 * no state between calls.
 */
#include "promotion/Catalogue.h"

#include <fmt/format.h>

#include "platform/ui/Picture.h"

namespace ws::catalogue {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The offset of the first byte that does not belong to well-formed UTF-8 (no overlong forms,
// no surrogates, nothing past U+10FFFF), or npos.
size_t FirstBadUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
    // Each branch sets how many bytes follow the lead byte. The narrowed second-byte ranges shut
    // out overlong forms after E0 and F0, surrogates after ED and values past U+10FFFF after F4.
    // Stray continuation bytes, C0, C1 and F5 upwards match no branch and are refused.
    if (c < 0x80) n = 0;
    else if (c >= 0xC2 && c <= 0xDF) n = 1;
    else if (c == 0xE0) n = 2, lo = 0xA0;
    else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) n = 2;
    else if (c == 0xED) n = 2, hi = 0x9F;
    else if (c == 0xF0) n = 3, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) n = 3;
    else if (c == 0xF4) n = 3, hi = 0x8F;
    else return i;
    if (n > 0 && i + n >= s.size()) return i;  // cut short at the end
    for (int k = 1; k <= n; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return i;
    }
    i += n + 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  // With "a,, b ," this gives "a" and "b": the empty piece between the commas and the one after
  // the last comma have no length and are dropped.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    if (comma > start) out.emplace_back(Trim(text.substr(start, comma - start)));
    start = comma + 1;
  }
  return out;
}

bool Read(std::string_view text, std::string_view store_prefix, Text& out, std::string& error) {
  if (text.empty()) {
    error = "Input data is null or empty.";
    return false;
  }
  if (text.size() > kMaxTextBytes) {
    error = fmt::format("the catalogue is {} bytes, over the limit of {}", text.size(), kMaxTextBytes);
    return false;
  }
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    error = fmt::format("the catalogue holds a NUL byte at offset {}: it is not text", nul);
    return false;
  }
  if (const size_t bad = FirstBadUtf8(text); bad != std::string_view::npos) {
    error = fmt::format("the catalogue is not UTF-8 text (byte 0x{:02X} at offset {})",
                        static_cast<unsigned char>(text[bad]), bad);
    return false;
  }
  const std::vector<std::string> e = Split(text);
  const size_t n = e.size();
  if (n < static_cast<size_t>(kMinEntries)) {
    error = "The input data does not contain enough entries.";
    return false;
  }
  // Slot 1 takes entries 0 and 1, slot 16 entries 30 and 31. The interstitial ids are counted from
  // the end instead: 32 to 36 of 37 entries, but 35 to 39 of 40.
  for (int k = 1; k <= kIconSlots; ++k) {
    out.links[k] = StoreLink(store_prefix, e[2 * (k - 1)]);
    out.names[k] = e[2 * (k - 1) + 1];
  }
  for (int j = 1; j <= kInterstitialSlots; ++j) out.inst_links[j] = StoreLink(store_prefix, e[n - 6 + j]);
  out.links[0] = out.links[1];
  out.names[0] = out.names[1];
  out.inst_links[0] = out.inst_links[1];
  out.entries = static_cast<int>(n);
  return true;
}

std::vector<std::shared_ptr<const Sprite>> CutIcons(const std::shared_ptr<const Texture>& atlas) {
  std::vector<std::shared_ptr<const Sprite>> icons(kIconSlots + 1);
  for (int k = 1; k <= kIconSlots; ++k) {
    const int column = (k - 1) % 4, row = (k - 1) / 4;
    const int x = kAtlasCell * column;
    // Rows count from the top but y from the bottom, hence the subtraction: slot 6 is column 1,
    // row 1, so x is 128 and y is 384 - 128 = 256.
    const int y = (kAtlasSide - kAtlasCell) - kAtlasCell * row;
    icons[k] = CutSprite(atlas, x, y, kAtlasCell, kAtlasCell, {0.5f, 0.5f},
                         fmt::format("{}#{}", atlas ? atlas->name : std::string("atlas"), k));
  }
  return icons;
}

std::string InterstitialFolder(screen_type screen, game_age_rating age, bool& known) {
  known = true;
  const bool kids = age == game_age_rating::kids, mature = age == game_age_rating::mature;
  if (screen == screen_type::landscape && kids) return "kids/";
  if (screen == screen_type::landscape && mature) return "inst/";
  if (screen == screen_type::potrait && kids) return "kids1/";
  if (screen == screen_type::potrait && mature) return "inst1/";
  known = false;
  return {};
}

}  // namespace ws::catalogue
