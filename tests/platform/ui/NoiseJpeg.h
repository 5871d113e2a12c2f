#pragma once
// A picture file made in memory for the decoders' tests.
#include <stb_image_write.h>

#include <cstddef>
#include <string>
#include <vector>

namespace ws::test {

// A w x h JPEG (quality 90) of noise, so that it barely compresses.
inline std::string NoiseJpeg(int w, int h) {
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
  std::string out;
  stbi_write_jpg_to_func([](void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), n); },
                         &out, w, h, 3, px.data(), 90);
  return out;
}

}  // namespace ws::test
