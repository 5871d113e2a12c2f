// The world's art from its recipes: textures and meshes as a recipe names them, bad recipes
// refused with the file and the field, baked meshes read back as written, and every recipe
// the game ships baked into the build's content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/render/MeshFile.h"
#include "platform/render/MeshRecipe.h"
#include "platform/render/TextureRecipe.h"

namespace ws::test {
namespace {

// Red, green and blue of one texel; the fourth byte is skipped. Rows follow one another at 4 bytes
// a texel, so (5, 1) in a 32 wide image starts at (32 + 5) * 4 = 148. Nothing is range checked: x
// and y must lie below size.
std::array<int, 3> Texel(const std::vector<uint8_t>& px, int size, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
  return {px[i], px[i + 1], px[i + 2]};
}

TEST(TextureRecipe, BakesItsTintSpecksAndLines) {
  const TextureRecipe t = ParseTextureRecipe(
      R"({"size": 32, "tint": [1, 0.5, 0], "noise": 0, "pattern": "stripes", "line": [0, 0, 1], "spacing": 8,
          "lineWidth": 2})",
      "stripes.json");
  // The message is built only when the check fails, so errors[0] is not touched while the list is
  // empty.
  ASSERT_TRUE(t.ok()) << t.errors[0];
  const std::vector<uint8_t> px = t.Bake();
  ASSERT_EQ(px.size(), 32u * 32u * 4u);
  // Rows 0-1 of every 8 are the line's colour, the rest the tint.
  for (int y : {0, 1, 8, 9, 25}) EXPECT_EQ(Texel(px, 32, 5, y), (std::array<int, 3>{0, 0, 255})) << "row " << y;
  // With noise 0 the colours are exact: 0.5 * 255 = 127.5 is rounded up to 128. Row 12 is row 4 of
  // its group of 8, past the two line rows.
  for (int y : {2, 7, 12, 31}) EXPECT_EQ(Texel(px, 32, 5, y), (std::array<int, 3>{255, 128, 0})) << "row " << y;

  // Specks stray from the tint by up to the noise, alike within a grain cell, the same on every bake.
  const TextureRecipe n = ParseTextureRecipe(R"({"size": 16, "tint": [0.5, 0.5, 0.5], "noise": 0.2, "grain": 2})", "n.json");
  ASSERT_TRUE(n.ok());
  const std::vector<uint8_t> a = n.Bake();
  std::set<int> shades;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int v = Texel(a, 16, x, y)[0];
      // The bound is tint times noise in bytes, 25.5, plus 1 for rounding.
      EXPECT_NEAR(v, 128, 0.5 * 0.2 * 255 + 1);
      // Whole division snaps to the first texel of the 2 by 2 grain cell: x = 7 gives 6.
      EXPECT_EQ(v, Texel(a, 16, x / 2 * 2, y / 2 * 2)[0]);
      shades.insert(v);
    }
  EXPECT_GT(shades.size(), 8u) << "the specks vary";
  EXPECT_EQ(n.Bake(), a);
}

TEST(TextureRecipe, EachPatternDrawsItsOwnLines) {
  // Holds whole images, so insert reports false when a pattern bakes to the same bytes as an
  // earlier one. Noise is off and the other fields are equal, which leaves the pattern as the only
  // source of a difference.
  std::set<std::vector<uint8_t>> seen;
  for (const char* pattern : {"none", "planks", "bricks", "stripes", "weave"}) {
    const TextureRecipe t = ParseTextureRecipe(
        std::string(R"({"size": 64, "noise": 0, "line": [0, 0, 0], "pattern": ")") + pattern + "\"}", "p.json");
    ASSERT_TRUE(t.ok()) << pattern;
    EXPECT_TRUE(seen.insert(t.Bake()).second) << pattern << " looks like another pattern";
  }
}

TEST(TextureRecipe, ABadRecipeIsRefusedNamingFileAndField) {
  // The two size cases hit separate rules: 48 is in range but no power of two, while 4 is a power
  // of two but too small. Faults of the document as a whole are reported under "(file)".
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"size": 48})", "bad.json: size: must be a power of two"},
      {R"({"size": 4})", "bad.json: size: must be a whole number from 8 to 512"},
      {R"({"tint": [1, 2, 0]})", "bad.json: tint: must be a colour [r, g, b], each from 0 to 1"},
      {R"({"line": "red"})", "bad.json: line: must be a colour [r, g, b], each from 0 to 1"},
      {R"({"noise": 3})", "bad.json: noise: must be a number from 0 to 1"},
      {R"({"pattern": "tartan"})",
       "bad.json: pattern: must be one of \"none\", \"planks\", \"bricks\", \"stripes\", \"weave\""},
      {R"({"colour": [1, 1, 1]})", "bad.json: colour: unknown field"},
      {R"([1, 2])", "bad.json: (file): must be an object"},
      {R"({"size": )", "bad.json: (file): is not valid JSON"},
  };
  for (const auto& c : cases) {
    const TextureRecipe t = ParseTextureRecipe(c.text, "bad.json");
    ASSERT_FALSE(t.ok()) << c.text;
    // rfind from position 0 tests for a prefix, so a message may go on after the expected text.
    EXPECT_EQ(t.errors[0].rfind(c.error, 0), 0u) << t.errors[0];
  }
}

// The corners of a mesh's vertices.
std::pair<Vector3, Vector3> Bounds(const std::vector<float>& v) {
  // Starts inside out so that the first vertex replaces both corners. An empty mesh would return
  // them as they are, with lo above hi.
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (size_t i = 0; i < v.size(); i += kMeshFloatsPerVertex) {
    lo = {std::min(lo.x, v[i]), std::min(lo.y, v[i + 1]), std::min(lo.z, v[i + 2])};
    hi = {std::max(hi.x, v[i]), std::max(hi.y, v[i + 1]), std::max(hi.z, v[i + 2])};
  }
  return {lo, hi};
}

TEST(MeshRecipe, BuildsItsPartsWhereTheRecipePlacesThem) {
  // The box fills y from -0.5 to 0 and the cylinder 0 to 0.5, so together they give the height
  // checked below.
  const MeshRecipe m = ParseMeshRecipe(R"({"parts": [
      {"shape": "box", "at": [0, -0.25, 0], "size": [1, 0.5, 1], "shade": 0.5},
      {"shape": "cylinder", "at": [0, 0.25, 0], "size": [0.5, 0.5, 0.5], "sides": 8},
      {"shape": "tube", "at": [0, 0.25, 0.25], "size": [0.2, 0.2, 0.5], "sides": 6}]})",
                                       "drum.json");
  ASSERT_TRUE(m.ok()) << m.errors[0];
  // 36 + 96 + 72 = 204 vertices. Each side of a round part takes 6 for its wall and 3 for each of
  // its two ends.
  const std::vector<float> v = m.Build();
  // A box: 6 faces of 2 triangles; a round part: side, top and bottom of each of its sides.
  ASSERT_EQ(v.size(), (36u + 8u * 12u + 6u * 12u) * kMeshFloatsPerVertex);
  const auto [lo, hi] = Bounds(v);
  EXPECT_NEAR(lo.y, -0.5f, 1e-5f);
  EXPECT_NEAR(hi.y, 0.5f, 1e-5f);
  EXPECT_NEAR(hi.z, 0.5f, 1e-5f) << "the tube lies along z from 0 to 0.5";
  // The box's shade, and its normals pointing out of its faces.
  const std::vector<float> box(v.begin(), v.begin() + 36 * kMeshFloatsPerVertex);
  // Parts are built in recipe order, so the first 36 vertices are the box. A vertex holds its
  // position in floats 0 to 2, its normal in 3 to 5 and its shade in 6.
  for (size_t i = 0; i < box.size(); i += kMeshFloatsPerVertex) {
    EXPECT_FLOAT_EQ(box[i + 6], 0.5f);
    // Adding 0.25 to y moves the box's centre to the origin. From there an outward normal has a
    // positive dot product with every point of its face.
    const Vector3 p{box[i], box[i + 1] + 0.25f, box[i + 2]}, n{box[i + 3], box[i + 4], box[i + 5]};
    EXPECT_GT(Vector3::Dot(p, n), 0) << "a normal points inwards";
  }
  // A turned part: a long box turned a quarter round lies along z.
  const MeshRecipe turned = ParseMeshRecipe(R"({"parts": [{"shape": "box", "size": [1, 0.1, 0.1], "yaw": 90}]})", "t.json");
  // The quarter turn swaps the extents of x and z. Only the differences are checked, so the place
  // of the box does not matter.
  const auto [tlo, thi] = Bounds(turned.Build());
  EXPECT_NEAR(thi.z - tlo.z, 1, 1e-4f);
  EXPECT_NEAR(thi.x - tlo.x, 0.1f, 1e-4f);
}

TEST(MeshRecipe, ABadRecipeIsRefusedNamingFileAndField) {
  // Parts are counted from 0, so the fault in the second box is reported as parts[1]. The last
  // case also lacks "parts", yet the unknown field is the first error given.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"parts": [{"shape": "cone"}]})", "gun.json: parts[0].shape: must be \"box\", \"cylinder\", \"tube\" or \"bag\""},
      {R"({"parts": [{"shape": "box"}, {"shape": "box", "size": [1, 0, 1]}]})",
       "gun.json: parts[1].size: must be [x, y, z], each from 0.001 to 2"},
      {R"({"parts": [{"shape": "box", "at": [0, 0]}]})", "gun.json: parts[0].at: must be [x, y, z], each from -1 to 1"},
      {R"({"parts": [{"shape": "box", "shade": -1}]})", "gun.json: parts[0].shade: must be a number from 0 to 2"},
      {R"({"parts": [{"shape": "tube", "sides": 2}]})", "gun.json: parts[0].sides: must be a whole number from 3 to 48"},
      {R"({"parts": [{"shape": "box", "colour": 1}]})", "gun.json: parts[0].colour: unknown field"},
      {R"({"parts": []})", "gun.json: parts: holds no part"},
      {R"({"bits": []})", "gun.json: bits: unknown field"},
  };
  for (const auto& c : cases) {
    const MeshRecipe m = ParseMeshRecipe(c.text, "gun.json");
    ASSERT_FALSE(m.ok()) << c.text;
    EXPECT_EQ(m.errors[0], c.error);
  }
}

TEST(MeshFile, ReadsBackWhatWasWrittenAndRefusesADamagedFile) {
  const std::string path = (std::filesystem::temp_directory_path() / "ws_mesh_file_test.mesh").string();
  const MeshRecipe m = ParseMeshRecipe(R"({"parts": [{"shape": "bag", "size": [1, 0.4, 0.6], "shade": 1.2}]})", "bag.json");
  ASSERT_TRUE(m.ok());
  const std::vector<float> built = m.Build();
  std::string why;
  ASSERT_TRUE(WriteMeshFile(path, built, why)) << why;
  std::vector<float> read;
  ASSERT_TRUE(ReadMeshFile(path, read, why)) << why;
  ASSERT_EQ(read.size(), built.size());
  // The tolerance allows for rounding on the way through the file; the count and order of the
  // floats must not change.
  for (size_t i = 0; i < read.size(); ++i) EXPECT_NEAR(read[i], built[i], 1e-4f);
  std::filesystem::remove(path);

  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"solid\n", "m.mesh: line 1: must be \"mesh <vertices>\""},
      {"mesh 2\n", "m.mesh: line 1: 2 vertices is not a whole number of triangles up to 200000"},
      {"mesh 3\n0 0 0 0 1 0 1\n0 0 0 0 1 0 1\n", "m.mesh: line 4: the file ends after 2 of its 3 vertices"},
      {"mesh 3\n0 0 0 0 1 0 1\n0 0 0 0 1 0\n0 0 0 0 1 0 1\n", "m.mesh: line 3: must hold seven numbers"},
      {"mesh 3\n0 0 0 0 1 0 1 9\n0 0 0 0 1 0 1\n0 0 0 0 1 0 1\n", "m.mesh: line 2: must hold seven numbers"},
      {"mesh 3\n0 0 nan 0 1 0 1\n0 0 0 0 1 0 1\n0 0 0 0 1 0 1\n", "m.mesh: line 2: must hold seven numbers"},
  };
  for (const auto& c : cases) {
    std::vector<float> v;
    EXPECT_FALSE(ParseMeshText(c.text, "m.mesh", v, why)) << c.text;
    EXPECT_EQ(why, c.error);
  }
}

// What the build baked is what the game's recipes make.
TEST(WorldArt, EveryShippedRecipeIsBakedIntoTheContent) {
  namespace fs = std::filesystem;
  // Both roots are macros set by the build, and the test reads the real folders, so the content
  // must be baked before it runs.
  const fs::path art = fs::path(WAVESTRIKE_SOURCE_DIR) / "art/world";
  const fs::path baked = fs::path(WAVESTRIKE_CONTENT_DIR) / "world";
  int meshes = 0, textures = 0;
  for (const auto& e : fs::directory_iterator(art / "meshes")) {
    const MeshRecipe m = LoadMeshRecipe(e.path().string());
    ASSERT_TRUE(m.ok()) << m.errors[0];
    std::vector<float> v;
    std::string why;
    // Files are paired by stem: meshes/x.json must have become world/x.mesh, and a texture recipe
    // world/x.png.
    ASSERT_TRUE(ReadMeshFile((baked / (e.path().stem().string() + ".mesh")).string(), v, why)) << why;
    // Compares the number of floats with a new build of the recipe, not their values.
    EXPECT_EQ(v.size(), m.Build().size()) << e.path();
    const auto [lo, hi] = Bounds(v);
    // A unit box reaches 0.5 from its centre; the further 0.05 is slack.
    EXPECT_GE(lo.x, -0.55f) << e.path() << " reaches outside its unit box";
    EXPECT_LE(hi.y, 0.55f) << e.path() << " reaches outside its unit box";
    ++meshes;
  }
  for (const auto& e : fs::directory_iterator(art / "textures")) {
    ASSERT_TRUE(LoadTextureRecipe(e.path().string()).ok()) << e.path();
    EXPECT_TRUE(fs::exists(baked / (e.path().stem().string() + ".png"))) << e.path();
    ++textures;
  }
  // Without these minimums an empty recipe folder would pass, since the loops would check nothing.
  EXPECT_GE(meshes, 10);
  EXPECT_GE(textures, 7);
}

}  // namespace
}  // namespace ws::test
