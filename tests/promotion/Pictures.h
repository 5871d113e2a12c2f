#pragma once
// Pictures made in the test: PNG bytes (exact colours) of any size, each pixel's colour given
// by a function of its position from the top-left corner.
#include <functional>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace ws::test {

struct Px {
  unsigned char r, g, b;
};

inline std::string Png(int w, int h, const std::function<Px(int x, int y_from_top)>& colour) {
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Px c = colour(x, y);
      unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
  std::string out;
  stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                         &out, w, h, 3, px.data(), w * 3);
  return out;
}

// An atlas whose 128-pixel cells each have their own colour: red = column, green = row from
// the top, so a cell's colour names the cell it came from.
inline std::string CellAtlas(int w = 512, int h = 512) {
  return Png(w, h, [](int x, int y) { return Px{static_cast<unsigned char>(10 + x / 128), static_cast<unsigned char>(20 + y / 128), 99}; });
}

}  // namespace ws::test
