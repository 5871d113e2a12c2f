/*
 * Turns picture bytes into a Texture, cuts sprites out of it and reads single pixels back.
 * Decoding goes from cheap checks to costly ones: the byte count, the size the header claims, then
 * the pixels, and a failure at any stage sets `error` and returns null. A sprite shares ownership
 * of its texture and copies no pixels. Its y counts from the bottom row while rows are stored from
 * the top, so the flip is made when a pixel is read.
 */
#include "platform/ui/Picture.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "platform/ui/StbImage.h"

namespace ws {

std::shared_ptr<const Texture> DecodePicture(std::string_view bytes, std::string name, std::string& error,
                                             const PictureLimits& limits) {
  if (bytes.empty()) {
    error = "the picture is empty";
    return nullptr;
  }
  // The INT_MAX test holds even when a caller raises maxBytes, because the length goes to stb as
  // an int.
  if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = fmt::format("the picture is {} bytes, over the limit of {}", bytes.size(), limits.maxBytes);
    return nullptr;
  }
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());  // NOLINT: stb reads bytes
  const int len = static_cast<int>(bytes.size());
  const int max_w = std::min(limits.maxWidth, stb::kMaxPictureSide);
  const int max_h = std::min(limits.maxHeight, stb::kMaxPictureSide);
  stb::Info claimed;
  std::string why;
  if (!stb::ReadInfo(data, len, claimed, why)) {
    error = fmt::format("not a picture ({})", why);
    return nullptr;
  }
  auto over = [&](int w, int h) { return w <= 0 || h <= 0 || w > max_w || h > max_h; };
  if (over(claimed.width, claimed.height)) {
    error = fmt::format("the picture is {}x{}, over the limit of {}x{}", claimed.width, claimed.height, max_w, max_h);
    return nullptr;
  }
  stb::Info got;
  // The budget follows the claimed size: 100x100 from 5,000 bytes may hold 320,000 + 10,000 +
  // 1,048,576 bytes at once.
  unsigned char* pixels =
      stb::LoadRgba(data, len, stb::DecodeBudget(claimed.width, claimed.height, bytes.size()), got, why);
  if (!pixels) {
    error = fmt::format("the picture cannot be decoded ({})", why);
    return nullptr;
  }
  // The decoder reads the header again on its own: what it made must be what was checked.
  if (got.width != claimed.width || got.height != claimed.height) {
    stb::Free(pixels);
    error = fmt::format("the picture's header says {}x{} but it decodes to {}x{}", claimed.width, claimed.height,
                        got.width, got.height);
    return nullptr;
  }
  const int w = got.width, h = got.height;
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width = w;
  t->height = h;
  // The buffer takes the pixels over without a copy and must release them with stb::Free, since a
  // block header lies in front of them.
  t->pixels = PixelBuffer::Adopt(pixels, static_cast<size_t>(w) * static_cast<size_t>(h) * 4, &stb::Free);
  return t;
}

std::shared_ptr<const Sprite> CutSprite(const std::shared_ptr<const Texture>& texture, int x, int y, int width,
                                        int height, Vector2 pivot, std::string name) {
  if (!texture || texture->width <= 0 || texture->height <= 0 || width <= 0 || height <= 0) return nullptr;
  // 64-bit so that no rectangle, however far out, overflows on the way.
  const long long x0 = std::max<long long>(x, 0), y0 = std::max<long long>(y, 0);
  // With x = -10 and width 30 on a texture 100 wide, x0 is 0 and x1 is 20: the part outside is cut
  // off, not shifted in.
  const long long x1 = std::min<long long>(static_cast<long long>(x) + width, texture->width);
  const long long y1 = std::min<long long>(static_cast<long long>(y) + height, texture->height);
  if (x0 >= x1 || y0 >= y1) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->texture = texture;
  s->x = static_cast<int>(x0);
  s->y = static_cast<int>(y0);
  s->width = static_cast<int>(x1 - x0);
  s->height = static_cast<int>(y1 - y0);
  // The pivot is a fraction, so after clipping it refers to the rectangle that is left.
  s->pivot = pivot;
  return s;
}

Rgba SpritePixel(const Sprite& s, int px, int py) {
  const Texture* t = s.texture.get();
  if (!t || px < 0 || py < 0 || px >= s.width || py >= s.height) return {};
  const long long tx = static_cast<long long>(s.x) + px;
  const long long ty_from_bottom = static_cast<long long>(s.y) + py;
  if (tx >= t->width || ty_from_bottom >= t->height) return {};
  // In a texture 4 rows high, the bottom row (0) is stored as row 3.
  const long long row = t->height - 1 - ty_from_bottom;  // texture rows run from the top
  const size_t i = static_cast<size_t>((row * t->width + tx) * 4);
  // A pixel buffer shorter than the texture's sides imply gives {0,0,0,0} here.
  if (i + 3 >= t->pixels.size()) return {};
  return {t->pixels[i], t->pixels[i + 1], t->pixels[i + 2], t->pixels[i + 3]};
}

}  // namespace ws
