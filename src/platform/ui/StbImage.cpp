#include "platform/ui/StbImage.h"

#include <algorithm>
#include <cstdint>
#include <atomic>
#include <cstdlib>

#include <fmt/format.h>

namespace ws::stb {
namespace {

// Every block the decoder asks for carries its size and the decode it belongs to, so that the
// meter of the decode running on this thread can count it in and out. Blocks freed outside
// their decode (a finished picture dropped later, on any thread) leave every meter alone.
struct alignas(16) BlockHeader {
  size_t size;
  uint64_t decode;
};

struct Meter {
  uint64_t decode = 0;  // 0: no decode is running on this thread
  size_t held = 0, budget = 0;
  bool refused = false;
};
thread_local Meter t_meter;

uint64_t NextDecodeId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

BlockHeader* HeaderOf(void* p) { return static_cast<BlockHeader*>(p) - 1; }

bool Fits(size_t more, size_t less) {
  Meter& m = t_meter;
  if (m.decode == 0) return true;
  const size_t after = m.held - less;
  if (more > m.budget || after > m.budget - more) {
    m.refused = true;
    return false;
  }
  return true;
}

void* Malloc(size_t size) {
  if (!Fits(size, 0) || size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
  auto* h = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
  if (!h) return nullptr;
  h->size = size;
  h->decode = t_meter.decode;
  t_meter.held += t_meter.decode ? size : 0;
  return h + 1;
}

void FreeBlock(void* p) {
  if (!p) return;
  BlockHeader* h = HeaderOf(p);
  if (h->decode != 0 && h->decode == t_meter.decode) t_meter.held -= h->size;
  std::free(h);
}

void* Realloc(void* p, size_t size) {
  if (!p) return Malloc(size);
  BlockHeader* h = HeaderOf(p);
  const bool mine = h->decode != 0 && h->decode == t_meter.decode;
  if (!Fits(size, mine ? h->size : 0) || size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
  const size_t old = h->size;
  auto* grown = static_cast<BlockHeader*>(std::realloc(h, sizeof(BlockHeader) + size));
  if (!grown) return nullptr;  // the old block stays the decoder's, to free
  grown->size = size;
  if (mine) t_meter.held = t_meter.held - old + size;
  return grown + 1;
}

}  // namespace
}  // namespace ws::stb

// The implementation of Debian's stb_image, private to this file (STB_IMAGE_STATIC), with
// its allocations metered and its dimension limit ours. Only decoding from memory is used.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
// The pictures the game takes in are JPEG and PNG; the other readers are surface for nothing.
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 16384  // a backstop behind kMaxPictureSide, which callers are held to
#define STBI_MALLOC(size) ws::stb::Malloc(size)
#define STBI_REALLOC(p, size) ws::stb::Realloc(p, size)
#define STBI_FREE(p) ws::stb::FreeBlock(p)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

static_assert(STBI_MAX_DIMENSIONS >= ws::stb::kMaxPictureSide);

namespace ws::stb {

namespace {
std::string Reason(const char* fallback) {
  const char* r = stbi_failure_reason();
  return r ? r : fallback;
}
}  // namespace

namespace {

// This stb_image builds a JPEG's Huffman table from the 16 code counts without checking that
// they add up to at most 256: a table claiming more writes past the table's arrays (the fuzzer
// found it). The decoder finds its markers in its own way (it skips stray bytes, and reads a
// segment's tables past the segment's stated end), so rather than follow its path every
// place it could take for a DHT segment is checked: each FF C4 in the file, read as the
// decoder would read the tables behind it. Valid entropy-coded data holds no FF C4.
bool JpegTablesFit(const unsigned char* d, int len, std::string& error) {
  int start = 0;  // the decoder takes any run of FF before the start marker
  while (start < len && d[start] == 0xFF) ++start;
  if (start == 0 || start >= len || d[start] != 0xD8) return true;  // not a JPEG
  auto byte = [&](long long at) { return at < len ? d[at] : 0; };  // past the end reads 0, as there
  for (int p = start + 1; p + 1 < len; ++p) {
    if (d[p] != 0xFF || d[p + 1] != 0xC4) continue;
    long long left = ((byte(p + 2) << 8) | byte(p + 3)) - 2;
    for (long long at = p + 4; left > 0 && at < len;) {
      int codes = 0;
      for (int i = 1; i <= 16; ++i) codes += byte(at + i);
      if (codes > 256) {
        error = fmt::format("a Huffman table of the JPEG claims {} codes, more than 256", codes);
        return false;
      }
      at += 17 + codes;
      left -= 17 + codes;
    }
  }
  return true;
}

}  // namespace

bool ReadInfo(const unsigned char* data, int len, Info& info, std::string& error) {
  if (!JpegTablesFit(data, len, error)) return false;
  if (!stbi_info_from_memory(data, len, &info.width, &info.height, &info.channels)) {
    error = Reason("unknown format");
    return false;
  }
  return true;
}

unsigned char* LoadRgba(const unsigned char* data, int len, size_t budget, Info& info, std::string& error) {
  if (!JpegTablesFit(data, len, error)) return nullptr;
  t_meter = Meter{NextDecodeId(), 0, budget, false};
  unsigned char* pixels = stbi_load_from_memory(data, len, &info.width, &info.height, &info.channels, 4);
  const bool refused = t_meter.refused;
  // The result leaves the meter: it is the caller's now, freed wherever the picture ends.
  if (pixels) HeaderOf(pixels)->decode = 0;
  t_meter = Meter{};
  if (pixels) return pixels;
  error = refused ? fmt::format("it needs more than {} MB to decode (a size in it lies)", budget >> 20)
                  : Reason("unknown reason");
  return nullptr;
}

void Free(void* pixels) { stbi_image_free(pixels); }

size_t DecodeBudget(int width, int height, size_t bytes) {
  // 16-bit RGBA PNG: 8 bytes a pixel inflated, 8 filtered, 4 converted, with the inflated
  // buffer's doubling; progressive JPEG and GIF stay well under that.
  constexpr size_t kPerPixel = 32;
  const size_t pixels = static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0);
  return pixels * kPerPixel + 2 * bytes + (size_t{1} << 20);
}

}  // namespace ws::stb
