#pragma once
// stb_image, compiled here with its implementation kept private to this engine, so that it
// decodes under our bounds rather than the shared library's defaults: no side above
// kMaxPictureSide, and every allocation the decoder makes for one picture counted against that
// picture's memory budget, so a header or a chunk that lies about its size fails with a message
// before the memory is asked for. Callers use DecodePicture (Picture.h); this is its engine room.
#include <cstddef>
#include <string>

namespace ws::stb {

inline constexpr int kMaxPictureSide = 8192;  // no picture side above this, whatever a caller allows

struct Info {
  int width = 0, height = 0, channels = 0;
};

// The size the picture's header claims, without decoding it. False (with `error`) when the
// bytes are not a picture stb_image knows.
bool ReadInfo(const unsigned char* data, int len, Info& info, std::string& error);

// Decodes to RGBA8 with at most `budget` bytes held by the decoder at any moment (the result
// included). Null with `error` when it fails or the budget would be passed. The result is
// given back with Free.
unsigned char* LoadRgba(const unsigned char* data, int len, size_t budget, Info& info, std::string& error);
void Free(void* pixels);

// What a decode of this many pixels from this many bytes may hold at once: the stages of the
// largest formats (16-bit PNG, progressive JPEG, GIF) side by side, with room to spare.
size_t DecodeBudget(int width, int height, size_t bytes);

}  // namespace ws::stb
