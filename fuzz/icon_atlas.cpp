// Fuzz target for the icon atlas of the promotion catalogue (content/promotion/icons.jpg and
// the downloaded ads.jpg): any bytes are decoded under the download limits or refused, and
// the sixteen icons are cut within the picture whatever its size. Every pixel of every icon
// is read, so a cell reaching outside the pixels shows as an overflow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ui/Picture.h"
#include "promotion/Catalogue.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ws::PictureLimits limits;
  limits.maxWidth = 1024;
  limits.maxHeight = 1024;
  std::string error;
  auto atlas = ws::DecodePicture(std::string(reinterpret_cast<const char*>(data), size), "atlas", error, limits);
  Check(atlas != nullptr || !error.empty());
  if (!atlas) return 0;
  Check(atlas->width >= 1 && atlas->width <= limits.maxWidth && atlas->height >= 1 && atlas->height <= limits.maxHeight);
  Check(atlas->pixels.size() == static_cast<size_t>(atlas->width) * atlas->height * 4);
  const auto icons = ws::catalogue::CutIcons(atlas);
  Check(icons.size() == 17 && !icons[0]);
  unsigned sum = 0;
  for (int k = 1; k <= 16; ++k) {
    if (!icons[k]) continue;
    const ws::Sprite& s = *icons[k];
    Check(s.width >= 1 && s.height >= 1 && s.x >= 0 && s.y >= 0);
    Check(s.x + s.width <= atlas->width && s.y + s.height <= atlas->height);
    for (int y = 0; y < s.height; ++y) {
      // Straight into the pixels, rows from the top, as a renderer would read the cell.
      const size_t row = static_cast<size_t>(atlas->height - 1 - (s.y + y));
      for (int x = 0; x < s.width; ++x) sum += atlas->pixels[(row * atlas->width + s.x + x) * 4];
    }
    Check(ws::SpritePixel(s, s.width, 0).a == 0);  // outside the cell
  }
  (void)sum;
  return 0;
}
