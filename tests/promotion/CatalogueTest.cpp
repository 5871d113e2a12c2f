/*
 * Checks how the promotion catalogue's comma-separated text becomes lists of links and names,
 * which interstitial folder belongs to each screen and audience, and how the icon atlas is cut
 * into slots. Text goes through Split and then Read, which fills a Text; pictures go through
 * DecodePicture and then CutIcons. Slots count from 1 in both the lists and the icons: in the
 * lists slot 0 repeats slot 1, while among the icons it is empty.
 */
#include <gtest/gtest.h>

#include "platform/ui/Picture.h"
#include "promotion/Catalogue.h"
#include "promotion/Pictures.h"

namespace ws::test {
namespace {

using catalogue::Split;

TEST(Catalogue, SplitsAtCommasDropsEmptyPiecesAndTrims) {
  struct Case {
    const char* text;
    std::vector<std::string> entries;
  };
  // A piece is dropped only if it is empty before trimming. In "a, ,b" the middle piece is a
  // single space, so it survives and trims to an empty entry, while "a,,b" loses its middle piece.
  const Case cases[] = {
      {"a,b", {"a", "b"}},
      {"a,,b", {"a", "b"}},
      {"a,b,", {"a", "b"}},
      {",a", {"a"}},
      {"a, ,b", {"a", "", "b"}},
      {" a ,\tb\r\n", {"a", "b"}},
      {"com.x.y, Two Words ,", {"com.x.y", "Two Words"}},
      {"", {}},
      {",,,", {}},
      {"solo", {"solo"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.text), c.entries) << "\"" << c.text << "\"";
}

// Builds the entries e0, e1 and so on. Each third one, from e0, has a space and a newline before
// its comma, so Read must trim to match. The comma at the end adds no entry.
std::string Catalogue(int entries) {
  std::string t;
  for (int i = 0; i < entries; ++i) t += "e" + std::to_string(i) + (i % 3 == 0 ? " \n," : ",");
  return t;
}

TEST(Catalogue, ReadsSixteenPairsAndTheLastFiveAsInterstitials) {
  struct Case {
    int entries;
    int first_interstitial;
  };
  // Links and names alternate, so slot k takes its link from entry 2k-2 and its name from entry
  // 2k-1; slot 16 gets e30 and e31. The five interstitials are counted from the end: 37 entries
  // give e32 to e36, and 40 give e35 to e39, skipping those between.
  for (Case c : {Case{37, 32}, Case{40, 35}, Case{100, 95}}) {
    SCOPED_TRACE(c.entries);
    catalogue::Text t;
    std::string error;
    ASSERT_TRUE(catalogue::Read(Catalogue(c.entries), "store:", t, error)) << error;
    EXPECT_EQ(t.links[1], "store:e0");
    EXPECT_EQ(t.names[1], "e1");
    EXPECT_EQ(t.links[16], "store:e30");
    EXPECT_EQ(t.names[16], "e31");
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(t.inst_links[j], "store:e" + std::to_string(c.first_interstitial + j - 1));
    EXPECT_EQ(t.links[0], t.links[1]);
    EXPECT_EQ(t.names[0], t.names[1]);
    EXPECT_EQ(t.inst_links[0], t.inst_links[1]);
  }
}

// The least that is accepted is 37 entries, 16 pairs and 5 interstitials, so 36 is one short.
// Adding ",,," adds only empty pieces and still fails, but " ," adds a blank entry that makes up
// the 37.
TEST(Catalogue, RefusesAnEmptyOrShortTextAndLeavesTheListsAlone) {
  catalogue::Text t;
  t.links[3] = "kept";
  std::string error;
  EXPECT_FALSE(catalogue::Read("", "s:", t, error));
  EXPECT_EQ(error, "Input data is null or empty.");
  EXPECT_FALSE(catalogue::Read(Catalogue(36), "s:", t, error));
  EXPECT_EQ(error, "The input data does not contain enough entries.");
  EXPECT_FALSE(catalogue::Read(Catalogue(36) + ",,,", "s:", t, error)) << "empty pieces do not count";
  EXPECT_EQ(t.links[3], "kept");
  EXPECT_TRUE(catalogue::Read(Catalogue(36) + " ,", "s:", t, error)) << "a blank entry counts";
}

TEST(Catalogue, InterstitialFolderOfEachOrientationAndAudience) {
  struct Case {
    screen_type screen;
    game_age_rating age;
    const char* folder;
    bool known;
  };
  const Case cases[] = {
      {screen_type::landscape, game_age_rating::kids, "kids/", true},
      {screen_type::landscape, game_age_rating::mature, "inst/", true},
      {screen_type::potrait, game_age_rating::kids, "kids1/", true},
      {screen_type::potrait, game_age_rating::mature, "inst1/", true},
      {static_cast<screen_type>(2), game_age_rating::kids, "", false},
      {screen_type::potrait, static_cast<game_age_rating>(-1), "", false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of what is expected, so the check fails if the function leaves it
    // unwritten.
    bool known = !c.known;
    EXPECT_EQ(catalogue::InterstitialFolder(c.screen, c.age, known), c.folder);
    EXPECT_EQ(known, c.known) << c.folder;
  }
}

std::shared_ptr<const Texture> Decode(const std::string& bytes) {
  std::string error;
  auto t = DecodePicture(bytes, "atlas", error);
  EXPECT_TRUE(t) << error;
  return t;
}

// Slot k lies in column (k-1) % 4 and row (k-1) / 4 from the top. Sprites measure y from the
// bottom, so the top row starts at 384: slot 6 is column 1, row 1, at x 128 and y 256. The colour
// of each cell encodes its column and row, which shows a wrong cell at once.
TEST(Catalogue, IconSlotsAreTheGridCellsFromTheTopLeftRowByRow) {
  auto icons = catalogue::CutIcons(Decode(CellAtlas()));
  ASSERT_EQ(icons.size(), 17u);
  EXPECT_FALSE(icons[0]);
  struct Case {
    int slot, column, row_from_top;
  };
  for (Case c : {Case{1, 0, 0}, Case{4, 3, 0}, Case{6, 1, 1}, Case{13, 0, 3}, Case{16, 3, 3}}) {
    SCOPED_TRACE(c.slot);
    const Sprite& s = *icons[c.slot];
    EXPECT_EQ(s.width, 128);
    EXPECT_EQ(s.height, 128);
    EXPECT_EQ(s.x, 128 * c.column);
    EXPECT_EQ(s.y, 384 - 128 * c.row_from_top);
    EXPECT_EQ(s.pivot.x, 0.5f);
    EXPECT_EQ(s.pivot.y, 0.5f);
    const Rgba expect{static_cast<unsigned char>(10 + c.column), static_cast<unsigned char>(20 + c.row_from_top), 99, 255};
    EXPECT_EQ(SpritePixel(s, 0, 0), expect);
    EXPECT_EQ(SpritePixel(s, 127, 127), expect) << "the whole cell, corner to corner";
  }
}

TEST(Catalogue, AnAtlasOfAnotherSizeIsCutAtTheSameGridWithinItsBounds) {
  struct Case {
    int w, h;
    std::vector<int> present;  // slots with a sprite
    int slot, sw, sh;          // one of them and its clipped size
  };
  // The grid stays fixed to the bottom-left corner with 128-pixel cells, whatever the atlas size.
  // Slot 11 starts at x 256, y 128, so a 300x200 atlas leaves it 44x72. Slot 13 starts at 0, 0 and
  // is the only one a 1x1 atlas reaches.
  const Case cases[] = {
      {256, 256, {9, 10, 13, 14}, 10, 128, 128},
      {300, 200, {9, 10, 11, 13, 14, 15}, 11, 44, 72},
      {1024, 1024, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 1, 128, 128},
      {1, 1, {13}, 13, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    auto icons = catalogue::CutIcons(Decode(CellAtlas(c.w, c.h)));
    std::vector<int> present;
    for (int k = 1; k <= 16; ++k)
      if (icons[k]) present.push_back(k);
    EXPECT_EQ(present, c.present);
    ASSERT_TRUE(icons[c.slot]);
    EXPECT_EQ(icons[c.slot]->width, c.sw);
    EXPECT_EQ(icons[c.slot]->height, c.sh);
  }
  // A null atlas is accepted and gives only empty slots.
  auto none = catalogue::CutIcons(nullptr);
  for (const auto& s : none) EXPECT_FALSE(s);
}

}  // namespace
}  // namespace ws::test
