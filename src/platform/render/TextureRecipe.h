#pragma once
// A texture drawn from a recipe kept as text (art/world/textures/<name>.json): a tint, specks
// of noise and one pattern of lines (planks, bricks, stripes, a weave of sacking). The build
// bakes each recipe into content/world/<name>.png; the window multiplies a shape's own colour
// by it, so a recipe gives the grain and a level keeps its colours. Every problem names the
// file and the field; a refused recipe bakes nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace ws {

struct TextureRecipe {
  std::string file;
  int size = 64;                     // pixels a side, a power of two from 8 to 512
  Color tint{1, 1, 1, 1};            // the texel before specks and lines
  float noise = 0.1f;                // how far a speck strays from the tint, 0 to 1
  int grain = 2;                     // pixels a speck covers
  std::string pattern = "none";      // "none", "planks", "bricks", "stripes", "weave"
  Color line{0.6f, 0.6f, 0.6f, 1};   // the pattern's lines
  int spacing = 16;                  // pixels between the pattern's lines
  int lineWidth = 1;                 // pixels
  int seed = 1;                      // the specks' draw
  std::vector<std::string> errors;

  bool ok() const { return errors.empty(); }
  // size * size RGBA pixels, rows from the top; wraps without a seam when spacing divides size.
  std::vector<uint8_t> Bake() const;
};

TextureRecipe ParseTextureRecipe(std::string_view text, const std::string& file_name);
TextureRecipe LoadTextureRecipe(const std::string& path);

}  // namespace ws
