#include "platform/ui/Picture.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>
#include <stb_image.h>

namespace ws {

std::shared_ptr<const Texture> DecodePicture(std::string_view bytes, std::string name, std::string& error,
                                             const PictureLimits& limits) {
  if (bytes.empty()) {
    error = "the picture is empty";
    return nullptr;
  }
  if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = fmt::format("the picture is {} bytes, over the limit of {}", bytes.size(), limits.maxBytes);
    return nullptr;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());  // NOLINT: stb reads bytes
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
    error = fmt::format("not a picture ({})", stbi_failure_reason() ? stbi_failure_reason() : "unknown format");
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) {
    error = fmt::format("the picture is {}x{}, over the limit of {}x{}", w, h, limits.maxWidth, limits.maxHeight);
    return nullptr;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) {
    error = fmt::format("the picture cannot be decoded ({})",
                        stbi_failure_reason() ? stbi_failure_reason() : "unknown reason");
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  t->name = std::move(name);
  t->width = w;
  t->height = h;
  t->pixels = PixelBuffer::Adopt(pixels, static_cast<size_t>(w) * static_cast<size_t>(h) * 4, &stbi_image_free);
  return t;
}

std::shared_ptr<const Sprite> CutSprite(const std::shared_ptr<const Texture>& texture, int x, int y, int width,
                                        int height, Vector2 pivot, std::string name) {
  if (!texture || texture->width <= 0 || texture->height <= 0 || width <= 0 || height <= 0) return nullptr;
  // 64-bit so that no rectangle, however far out, overflows on the way.
  const long long x0 = std::max<long long>(x, 0), y0 = std::max<long long>(y, 0);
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
  s->pivot = pivot;
  return s;
}

Rgba SpritePixel(const Sprite& s, int px, int py) {
  const Texture* t = s.texture.get();
  if (!t || px < 0 || py < 0 || px >= s.width || py >= s.height) return {};
  const long long tx = static_cast<long long>(s.x) + px;
  const long long ty_from_bottom = static_cast<long long>(s.y) + py;
  if (tx >= t->width || ty_from_bottom >= t->height) return {};
  const long long row = t->height - 1 - ty_from_bottom;  // texture rows run from the top
  const size_t i = static_cast<size_t>((row * t->width + tx) * 4);
  if (i + 3 >= t->pixels.size()) return {};
  return {t->pixels[i], t->pixels[i + 1], t->pixels[i + 2], t->pixels[i + 3]};
}

}  // namespace ws
