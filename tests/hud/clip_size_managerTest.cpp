/*
 * Builds a row of bullet icons under one clip_size_manager, with the clip size put into game_data
 * before the scene wakes, then reads the row back as a string of ones and zeros. One test checks
 * what the start lights for several clip sizes. The other calls set_bullet_active afterwards and
 * follows the separate fired-round object.
 */
#include <gtest/gtest.h>

#include "hud/clip_size_manager.h"
#include "menus/game_data.h"

namespace ws::test {
namespace {

struct ClipRig {
  World world;
  clip_size_manager* clip = nullptr;
  std::vector<GameObject*> icons;
  GameObject* fired = nullptr;

  explicit ClipRig(int icon_count, int clip_size) {
    world.BeginBuild();
    game_data::Instance(world)->ist_clip_size = clip_size;
    auto& row = world.CreateObject("ClipIcons");
    clip = &row.AddComponent<clip_size_manager>();
    for (int i = 0; i < icon_count; ++i) {
      icons.push_back(&world.CreateObject("Bullet" + std::to_string(i), &row));
      clip->bullets.push_back(*icons.back());
    }
    icons[0]->SetActive(false);  // the scene's own choice
    fired = &world.CreateObject("Fired", &row);
    fired->SetActive(false);
    clip->fired_bullet_anim = *fired;
    world.EndBuild();
    world.Step();
  }
  std::string Shown() const {
    std::string s;
    for (auto* i : icons) s += i->activeSelf() ? '1' : '0';
    return s;
  }
};

TEST(clip_size_manager, StartShowsTheChosenGunsClipAndLeavesTheFirstIconAlone) {
  struct Case {
    int clip;
    const char* shown;
  };
  // Index 0 stays dark, so a clip of 3 lights icons 1 to 3, and a clip of 9 stops at icon 5, the
  // last of the six.
  for (const Case& c : {Case{5, "011111"}, Case{1, "010000"}, Case{3, "011100"}, Case{9, "011111"}, Case{0, "000000"}}) {
    ClipRig rig(6, c.clip);
    EXPECT_EQ(rig.Shown(), c.shown) << c.clip;
    EXPECT_EQ(rig.clip->last_time_bullets, c.clip);
    EXPECT_FALSE(rig.fired->activeSelf()) << c.clip;
  }
}

TEST(clip_size_manager, FewerRoundsThanAtStartShowTheFiredRound) {
  ClipRig rig(6, 4);
  rig.clip->set_bullet_active(4);
  EXPECT_FALSE(rig.fired->activeSelf());
  rig.clip->set_bullet_active(2);
  EXPECT_TRUE(rig.fired->activeSelf());
  EXPECT_EQ(rig.Shown(), "011000");
  // The starting count stays the yardstick; showing 2 rounds does not replace it.
  EXPECT_EQ(rig.clip->last_time_bullets, 4);
}

}  // namespace
}  // namespace ws::test
