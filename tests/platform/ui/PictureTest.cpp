#include <gtest/gtest.h>

#include <stb_image_write.h>

#include "platform/ui/NoiseJpeg.h"
#include "platform/ui/Picture.h"

namespace ws::test {
namespace {

void Append(void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), n); }

std::string Png(int w, int h) {
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<unsigned char>(x), p[1] = static_cast<unsigned char>(y), p[2] = 7;
    }
  std::string out;
  stbi_write_png_to_func(&Append, &out, w, h, 3, px.data(), w * 3);
  return out;
}

void Be32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

TEST(Picture, DecodesToRgbaRowsFromTheTopAndCutsFromTheBottomLeft) {
  std::string error;
  auto t = DecodePicture(Png(8, 4), "p", error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->width, 8);
  EXPECT_EQ(t->height, 4);
  ASSERT_EQ(t->pixels.size(), 8u * 4 * 4);
  EXPECT_EQ(t->pixels[(1 * 8 + 5) * 4 + 0], 5);  // row 1 from the top, column 5
  EXPECT_EQ(t->pixels[(1 * 8 + 5) * 4 + 1], 1);
  EXPECT_EQ(t->pixels[(1 * 8 + 5) * 4 + 3], 255);

  auto s = CutSprite(t, 2, 0, 3, 2, {0.5f, 0.5f}, "cell");
  ASSERT_TRUE(s);
  // The sprite's bottom-left pixel is the picture's bottom row (row 3 from the top).
  EXPECT_EQ(SpritePixel(*s, 0, 0), (Rgba{2, 3, 7, 255}));
  EXPECT_EQ(SpritePixel(*s, 2, 1), (Rgba{4, 2, 7, 255}));
  EXPECT_EQ(SpritePixel(*s, 3, 0), Rgba{}) << "outside the rectangle";
  EXPECT_EQ(s->pivot.x, 0.5f);
}

TEST(Picture, RectanglesAreClippedToThePictureAndOnesOutsideAreEmpty) {
  std::string error;
  auto t = DecodePicture(Png(10, 6), "p", error);
  ASSERT_TRUE(t);
  struct Case {
    int x, y, w, h;
    bool some;
    int cw, ch;
  };
  const Case cases[] = {
      {0, 0, 10, 6, true, 10, 6},     {8, 4, 128, 128, true, 2, 2},  {-5, -5, 7, 8, true, 2, 3},
      {10, 0, 4, 4, false, 0, 0},     {0, 6, 4, 4, false, 0, 0},     {-20, 0, 20, 6, false, 0, 0},
      {2147483000, 0, 2000, 2, false, 0, 0}, {0, 0, 0, 5, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    auto s = CutSprite(t, c.x, c.y, c.w, c.h, {0.5f, 0.5f}, "c");
    ASSERT_EQ(s != nullptr, c.some);
    if (!s) continue;
    EXPECT_EQ(s->width, c.cw);
    EXPECT_EQ(s->height, c.ch);
    EXPECT_LE(s->x + s->width, t->width);
    EXPECT_LE(s->y + s->height, t->height);
  }
  EXPECT_FALSE(CutSprite(nullptr, 0, 0, 1, 1, {}, "c"));
}

TEST(Picture, RefusesWhatIsNotAPictureIsTruncatedOrTooLarge) {
  const std::string good = Png(64, 32);
  struct Case {
    const char* name;
    std::string bytes;
    PictureLimits limits;
    const char* error;
  };
  PictureLimits small_bytes;
  small_bytes.maxBytes = 10;
  PictureLimits narrow;
  narrow.maxWidth = 63;
  PictureLimits low;
  low.maxHeight = 31;
  // The first Huffman table of a JPEG made to claim 16 x 255 codes.
  std::string huffman = NoiseJpeg(8, 8);
  const size_t dht = huffman.find("\xFF\xC4");
  ASSERT_NE(dht, std::string::npos);
  for (int i = 0; i < 16; ++i) huffman[dht + 5 + i] = '\xFF';
  const Case cases[] = {
      {"empty", "", {}, "the picture is empty"},
      {"JPEG Huffman table of too many codes", huffman, {}, "a Huffman table of the JPEG claims 4080 codes"},
      {"text", "<html>not found</html>", {}, "not a picture"},
      {"truncated", good.substr(0, good.size() / 2), {}, "the picture cannot be decoded"},
      {"over the byte limit", good, small_bytes, "over the limit of 10"},
      {"too wide", good, narrow, "the picture is 64x32, over the limit"},
      {"too high", good, low, "the picture is 64x32, over the limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(DecodePicture(c.bytes, "p", error, c.limits));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::string error;
  EXPECT_TRUE(DecodePicture(good, "p", error));
}

}  // namespace
}  // namespace ws::test

namespace ws::test {
namespace {

// Small files whose inside claims far more than their size needs: each must fail on the
// decoder's memory bound before that memory is asked for, not after.
TEST(Picture, AChunkOrStreamThatLiesAboutItsSizeFailsOnTheMemoryBound) {
  // A 16x16 PNG with one IDAT of a few bytes and a second whose length says almost 2 GB (the
  // 127 bytes that made the decoder ask for 2 GB).
  std::string idat_lie = Png(16, 16).substr(0, 33);  // signature and IHDR
  idat_lie += std::string("\0\0\0\x08IDAT\x78\x01\0\0\0\0\0\0\0\0\0\0", 20);
  idat_lie += std::string("\x7f\xff\xf0\0IDAT", 8);
  idat_lie.resize(127, '\x55');
  // 2048x2048 relabelled 16x16: a few KB that inflate to 12 MB.
  std::string bomb = Png(2048, 2048);
  Be32(bomb, 16, 16);
  Be32(bomb, 20, 16);
  ASSERT_LT(bomb.size(), size_t{1} << 20);

  for (const auto& [name, bytes] : {std::pair{"IDAT claiming 2 GB", idat_lie}, std::pair{"inflate bomb", bomb}}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(DecodePicture(bytes, "p", error));
    EXPECT_NE(error.find("MB to decode"), std::string::npos) << error;
  }
}

// The bound leaves room for every honest picture up to the largest side.
TEST(Picture, PicturesUpToTheSideLimitDecodeAndPastItAreRefusedFromTheHeader) {
  struct Case {
    const char* name;
    std::string bytes;
    int max_side;
    bool ok;
    const char* error;
  };
  const Case cases[] = {
      {"PNG 4096x4096", Png(4096, 4096), 4096, true, ""},
      {"JPEG 4096x4096", NoiseJpeg(4096, 4096), 4096, true, ""},
      {"PNG 4097 wide", Png(4097, 2), 4096, false, "the picture is 4097x2, over the limit of 4096x4096"},
      {"past the decoder's own limit", Png(9000, 1), 20000, false, "the picture is 9000x1, over the limit of 8192x8192"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureLimits limits;
    limits.maxBytes = size_t{64} << 20;
    limits.maxWidth = limits.maxHeight = c.max_side;
    std::string error;
    auto t = DecodePicture(c.bytes, "p", error, limits);
    EXPECT_EQ(t != nullptr, c.ok) << error;
    if (t) {
      EXPECT_EQ(t->pixels.size(), size_t{4096} * 4096 * 4);
    }
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace ws::test
