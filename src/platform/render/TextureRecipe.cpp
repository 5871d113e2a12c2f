/*
 * Turns the JSON text of a texture recipe into checked settings, and those settings into RGBA
 * pixels. Parsing runs the reader over the root object, where an absent key keeps the default from
 * TextureRecipe. Bake then visits each pixel, asks Speck for a brightness and LineAt for the share
 * of line colour, and blends the two. Both depend only on the recipe and the coordinates, so equal
 * recipes give equal pixels. Bake does not look at errors, so call it only on a recipe whose ok()
 * holds: it divides by grain and spacing.
 */
#include "platform/render/TextureRecipe.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/ContentFile.h"

namespace ws {

namespace {

// LineAt compares against these same names and draws no lines for one it does not match, so a new
// pattern needs a branch there and a mention in Read's error text.
constexpr const char* kPatterns[] = {"none", "planks", "bricks", "stripes", "weave"};

class TextureRecipeReader : public ContentReader<TextureRecipe> {
 public:
  using ContentReader::ContentReader;

  void Read(const nlohmann::json& root) {
    if (!root.is_object()) {
      Error("(file)", "must be an object");
      return;
    }
    Fields(root, {"size", "tint", "noise", "grain", "pattern", "line", "spacing", "lineWidth", "seed"}, "");
    TextureRecipe& t = c_;
    // A power of two shares no bit with the number below it: 64 & 63 is 0, while 48 & 47 is 32 and
    // is refused.
    if (root.contains("size") && Whole(root, "size", "", 8, 512, t.size) && (t.size & (t.size - 1)) != 0)
      Error("size", "must be a power of two");
    Rgb(root, "tint", t.tint);
    Rgb(root, "line", t.line);
    if (auto it = root.find("noise"); it != root.end()) {
      if (!it->is_number() || !(it->get<double>() >= 0 && it->get<double>() <= 1))
        Error("noise", "must be a number from 0 to 1");
      else
        t.noise = it->get<float>();
    }
    if (root.contains("grain")) Whole(root, "grain", "", 1, 64, t.grain);
    if (root.contains("spacing")) Whole(root, "spacing", "", 2, 512, t.spacing);
    if (root.contains("lineWidth")) Whole(root, "lineWidth", "", 1, 64, t.lineWidth);
    if (root.contains("seed")) Whole(root, "seed", "", 0, 1 << 30, t.seed);
    if (auto it = root.find("pattern"); it != root.end()) {
      const bool known = it->is_string() && std::any_of(std::begin(kPatterns), std::end(kPatterns),
                                                         [&](const char* p) { return *it == p; });
      if (!known)
        Error("pattern", "must be one of \"none\", \"planks\", \"bricks\", \"stripes\", \"weave\"");
      else
        t.pattern = it->get<std::string>();
    }
  }

 private:
  // [r, g, b], each from 0 to 1.
  void Rgb(const nlohmann::json& root, const char* key, Color& out) {
    auto it = root.find(key);
    if (it == root.end()) return;
    bool ok = it->is_array() && it->size() == 3;
    // Stops at the first bad entry; the size check before it keeps the indexing in range.
    for (size_t i = 0; ok && i < 3; ++i)
      ok = (*it)[i].is_number() && (*it)[i].get<double>() >= 0 && (*it)[i].get<double>() <= 1;
    if (!ok) {
      Error(key, "must be a colour [r, g, b], each from 0 to 1");
      return;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), 1};
  }
};

using TextureRecipeLoader = ContentLoader<TextureRecipe, TextureRecipeReader>;

// A speck's brightness in -1..1, the same for every pixel of its grain cell and the same on
// every bake.
float Speck(int x, int y, int seed) {
  // Unsigned arithmetic, so large products wrap instead of overflowing.
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
               static_cast<uint32_t>(seed) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The low 16 bits span the range: 0 gives -1 and 65535 gives 1.
  return static_cast<float>(h & 0xffff) / 32767.5f - 1;
}

// How much of the line colour the pixel takes, 0 or 1 (or between for the weave's threads).
float LineAt(const TextureRecipe& t, int x, int y) {
  const int s = t.spacing, w = t.lineWidth;
  // True on the first w pixels of every s; a lineWidth of at least spacing therefore covers
  // everything.
  auto on = [&](int v) { return ((v % s) + s) % s < w; };
  if (t.pattern == "planks") {
    // Boards along x; each board's butt joint at its own place along it.
    const int board = y / s;
    // With spacing 16 and lineWidth 1, boards 0 to 3 have their joints at x = 0, 19, 38 and 56,
    // repeating every 64 pixels.
    return on(y) || (on(x + board * s * 3 / 2 + (board % 3) * s / 3) && (x / s) % 4 == board % 4) ? 1.0f : 0.0f;
  }
  if (t.pattern == "bricks") {
    const int row = y / s;
    // Joints stand two spacings apart and odd rows shift by one: at spacing 16, row 0 has them at
    // 0 and 32, row 1 at 16 and 48.
    return on(y) || (on(x + (row % 2) * s) && ((x + (row % 2) * s) / s) % 2 == 0) ? 1.0f : 0.0f;
  }
  if (t.pattern == "stripes") return on(y) ? 1.0f : 0.0f;
  if (t.pattern == "weave") {
    // Threads over and under: alternate squares run one way, then the other.
    const bool across = ((x / s) + (y / s)) % 2 == 0;
    const float phase = static_cast<float>((across ? y : x) % s) / static_cast<float>(s);
    // The cosine runs twice across a square, giving dark bands at its edges and middle; lineWidth
    // plays no part.
    return 0.5f + 0.5f * std::cos(phase * 2 * kPi * 2) > 0.75f ? 0.6f : 0.0f;
  }
  return 0;
}

}  // namespace

TextureRecipe ParseTextureRecipe(std::string_view text, const std::string& file_name) { return TextureRecipeLoader::Parse(text, file_name); }
TextureRecipe LoadTextureRecipe(const std::string& path) { return TextureRecipeLoader::Load(path, path); }

std::vector<uint8_t> TextureRecipe::Bake() const {
  std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  const float tc[3] = {tint.r, tint.g, tint.b}, lc[3] = {line.r, line.g, line.b};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The modulo wraps the cells at the texture's edge, and max keeps the divisor from being 0
      // when grain exceeds size.
      const float n = 1 + noise * Speck(x / grain % std::max(size / grain, 1), y / grain % std::max(size / grain, 1), seed);
      const float l = LineAt(*this, x, y);
      uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      for (int k = 0; k < 3; ++k) {
        const float v = (tc[k] * (1 - l) + lc[k] * l) * n;
        // Specks can push a channel to twice its value when noise is 1, so it is clamped before
        // the conversion to a byte.
        p[k] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
      }
      p[3] = 255;
    }
  return px;
}

}  // namespace ws
