// The level selection's tiles: an open level shows its number and the stars its digit in the
// saved star string holds, a locked one its number beside the padlock.
#include <gtest/gtest.h>

#include <string>

#include "menus/LevelStars.h"
#include "platform/SettingsStore.h"
#include "platform/World.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

std::string Picture(World& world, const std::string& path) {
  GameObject* o = world.Find(path);
  if (!o) return "(no object)";
  auto* img = o->GetComponent<Image>();
  return img && img->sprite ? img->sprite->name : "";
}

std::string Caption(World& world, const std::string& path) {
  GameObject* o = world.Find(path + "/Text");
  return o ? o->GetComponent<Text>()->text : "(no caption)";
}

TEST(LevelStars, EachLevelReadsItsOwnDigitOfTheSavedString) {
  struct Case {
    const char* saved;
    int level;
    int stars;
  };
  const Case cases[] = {
      {"0300", 1, 3}, {"0300", 2, 0}, {"0120", 2, 2}, {"3111", 0, 3},  // the digit at the level's place
      {"0900", 1, 3},                                                   // more than three earns three
      {"0x00", 1, 0}, {"0-00", 1, 0},                                   // not a digit: none
      {"0111", 4, 0}, {"0111", -1, 0}, {"", 1, 0},                      // past either end: none
  };
  for (const Case& c : cases)
    EXPECT_EQ(LevelStars::Earned(c.saved, c.level), c.stars) << c.saved << " level " << c.level;
}

TEST(LevelStars, TheTilesOfTheMenuShowNumbersStarsAndPadlocks) {
  World world;
  RegisterScenes(world);
  world.LoadSceneNow("main_menu");
  std::string stars = keys::defaults::kStars;
  stars[1] = '2';
  stars[3] = '3';
  world.prefs().SetString(keys::kStarsValue1, stars);
  world.prefs().SetInt(keys::kLevelsUnlocked, 3);
  GameObject* panel = world.Find("Canvas/LevelSelection");
  ASSERT_NE(panel, nullptr);
  panel->SetActive(true);
  const std::string tiles = "Canvas/LevelSelection/";
  struct Tile {
    int level;
    const char* star[3];
  };
  const Tile open[] = {{1, {"star", "star", "star_empty"}},
                       {2, {"star_empty", "star_empty", "star_empty"}},
                       {3, {"star", "star", "star"}}};
  for (const Tile& t : open) {
    const std::string tile = tiles + "Level" + std::to_string(t.level);
    EXPECT_EQ(Caption(world, tile), std::to_string(t.level));
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(Picture(world, tile + "/Star" + std::to_string(k + 1)), t.star[k]) << tile << " star " << k + 1;
  }
  EXPECT_FALSE(world.Find(tiles + "Locked3")->activeSelf());
  ASSERT_TRUE(world.Find(tiles + "Locked4")->activeSelf());
  EXPECT_EQ(Caption(world, tiles + "Locked4"), "4") << "not the word \"Locked\" on every tile";
  EXPECT_EQ(Picture(world, tiles + "Locked4"), "level_locked");

  // A star earned later shows the next time the selection opens.
  stars[2] = '1';
  world.prefs().SetString(keys::kStarsValue1, stars);
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(Picture(world, tiles + "Level2/Star1"), "star");
  EXPECT_EQ(Picture(world, tiles + "Level2/Star2"), "star_empty");
}

}  // namespace
}  // namespace ws::test
