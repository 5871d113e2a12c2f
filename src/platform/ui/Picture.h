#pragma once
// Pictures from bytes (JPEG, PNG and the other formats stb_image reads) into a Texture, and
// sprites cut out of a texture's rectangles. Downloaded pictures are untrusted: the header is
// read first and a picture over the limits is refused before a pixel is decoded, the decoder's
// memory is held to what a picture of that size needs (StbImage.h), and cutting never reaches
// outside the pixels whatever rectangle is asked for.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/ui/Widgets.h"

namespace ws {

// One rule for every picture the game takes in: a download stops at this size too.
inline constexpr size_t kMaxPictureBytes = size_t{4} << 20;

struct PictureLimits {
  size_t maxBytes = kMaxPictureBytes;
  int maxWidth = 4096;  // and never more than stb::kMaxPictureSide
  int maxHeight = 4096;
};

// The decoded picture (RGBA8, rows from the top), or null with `error` saying why: not a
// picture, truncated, over a limit, or needing more memory than its size allows. Safe to call
// from any thread.
std::shared_ptr<const Texture> DecodePicture(std::string_view bytes, std::string name, std::string& error,
                                             const PictureLimits& limits = {});

// A sprite of the rectangle (x, y, width, height), y counted from the bottom row, with its
// pivot. The rectangle is clipped to the texture; a rectangle wholly outside it (or an empty
// texture) gives null.
std::shared_ptr<const Sprite> CutSprite(const std::shared_ptr<const Texture>& texture, int x, int y, int width,
                                        int height, Vector2 pivot, std::string name);

// The RGBA of a sprite's pixel (px, py from its rectangle's bottom-left), or {0,0,0,0} outside it.
struct Rgba {
  unsigned char r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};
Rgba SpritePixel(const Sprite& s, int px, int py);

}  // namespace ws
