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

}  // namespace

std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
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
  const std::vector<std::string> e = Split(text);
  const size_t n = e.size();
  if (n < static_cast<size_t>(kMinEntries)) {
    error = "The input data does not contain enough entries.";
    return false;
  }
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
