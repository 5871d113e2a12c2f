#include <gtest/gtest.h>

#include <string>

#include "menus/LevelUnlockedHandler.h"
#include "menus/level_selection_locking.h"
#include "menus/main_menu_1.h"
#include "platform/SettingsStore.h"
#include "platform/World.h"
#include "platform/animation/Animator.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

// A level selection with `buttons` entries in each list (entry 0 unused), shown once the
// saved count is in place.
struct Selection {
  World w;
  GameObject& panel = w.CreateObject("Levels");
  level_selection_locking* s = nullptr;
  std::vector<GameObject*> open, locked;
  Selection(int buttons, int unlocked, int open_count = -1, int lock_count = -1, int mission = 0) {
    main_menu_1::mission_no = mission;  // after the world's start values are in place
    if (unlocked >= 0) w.prefs().SetInt(keys::kLevelsUnlocked, unlocked);
    panel.SetActive(false);
    s = &panel.AddComponent<level_selection_locking>();
    for (int i = 0; i < (open_count < 0 ? buttons : open_count); ++i) {
      GameObject& b = w.CreateObject("Open" + std::to_string(i), &panel);
      auto& h = b.AddComponent<LevelUnlockedHandler>();
      h.MyText = w.CreateObject("Number", &b).AddComponent<Text>();
      b.AddComponent<Animator>().set_enabled(true);
      open.push_back(&b);
      s->unlocked_levels.push_back(b);
    }
    for (int i = 0; i < (lock_count < 0 ? buttons : lock_count); ++i) {
      GameObject& b = w.CreateObject("Locked" + std::to_string(i), &panel);
      b.SetActive(i % 2 == 0);  // whatever the scene left: the selection decides
      locked.push_back(&b);
      s->locked_levels.push_back(b);
    }
    panel.SetActive(true);
  }
  // "o" open, "O" open and animated, "l" locked, "-" neither, "B" both, from level 1 on.
  std::string Levels(int upto) const {
    std::string out;
    for (int i = 1; i <= upto; ++i) {
      const bool o = open[i]->activeSelf(), l = locked[i]->activeSelf();
      const bool anim = o && open[i]->GetComponent<Animator>()->enabled();
      out += o && l ? 'B' : o ? (anim ? 'O' : 'o') : (l ? 'l' : '-');
    }
    return out;
  }
};

TEST(level_selection_locking, OpenButtonsUpToTheUnlockedCountWithTheNewestAnimated) {
  struct Case {
    int unlocked;
    std::string levels;  // levels 1 to 30 of 31 entries
  } cases[] = {
      {1, "O" + std::string(29, 'l')},
      {5, "ooooO" + std::string(25, 'l')},
      {30, std::string(29, 'o') + "O"},
      {0, std::string(30, 'l')},
      {-1, std::string(30, 'l')},  // never saved: read as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlocked);
    Selection sel(31, c.unlocked);
    EXPECT_EQ(sel.Levels(30), c.levels);
    EXPECT_EQ(sel.s->levels_unlocked, std::max(c.unlocked, 0));
  }
}

TEST(level_selection_locking, OpenButtonsCarryTheirLevelAndNumber) {
  Selection sel(31, 5);
  for (int i = 1; i <= 5; ++i) {
    auto* h = sel.open[i]->GetComponent<LevelUnlockedHandler>();
    EXPECT_EQ(h->MyLevel, i);
    EXPECT_EQ(h->MyText->text, std::to_string(i));
  }
  EXPECT_EQ(sel.open[6]->GetComponent<LevelUnlockedHandler>()->MyLevel, 0);
}

TEST(level_selection_locking, ShowingItAgainFollowsTheSavedCountAndMovesTheAnimation) {
  Selection sel(31, 2);
  sel.panel.SetActive(false);
  sel.w.prefs().SetInt(keys::kLevelsUnlocked, 3);
  sel.panel.SetActive(true);
  EXPECT_EQ(sel.Levels(4), "ooOl");
}

TEST(level_selection_locking, AShorterListStopsTheWalkAndLeavesTheRestAlone) {
  Selection sel(31, 5, /*open_count=*/4, /*lock_count=*/31);  // open buttons 0..3 only
  EXPECT_EQ(sel.Levels(3), "ooo");
  EXPECT_TRUE(sel.locked[4]->activeSelf());   // untouched: entry 4 is even, left shown
  EXPECT_FALSE(sel.locked[5]->activeSelf());  // untouched: left hidden, though level 5 is open
}

TEST(level_selection_locking, LevelsOfTheSelectedMissionOnly) {
  struct Case {
    int unlocked;
    int mission;
    int open;  // of the first 5
  } cases[] = {{380, 1, 5}, {380, 2, 0}, {3, 1, 0}, {378, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.unlocked) + " in mission " + std::to_string(c.mission));
    Selection sel(6, c.unlocked, -1, -1, c.mission);
    int open = 0;
    for (int i = 1; i <= 5; ++i) open += sel.open[i]->activeSelf();
    EXPECT_EQ(open, c.open);
    EXPECT_EQ(sel.s->mission_selected, c.mission);
  }
}

}  // namespace
}  // namespace ws::test
