/*
 * Tests the script that places the player and the escorts, in a bare World without the level rig.
 * The player must stand on the marker as soon as the scene is up, while escorts wait for a call
 * and then come one a frame. The escort test counts them by tag after each step and compares the
 * whole sequence.
 */
#include <gtest/gtest.h>

#include "level/array_start_pos.h"

namespace ws::test {
namespace {

TEST(array_start_pos, PutsThePlayerOnItsMarkerWhenTheSceneComesUp) {
  World world;
  // Holds the scene back while it is wired: the marker is assigned after the component is added,
  // and has to be in place when EndBuild brings the scene up. No step follows, so the move must
  // happen within EndBuild.
  world.BeginBuild();
  auto& player = world.CreateObject("Player");
  player.set_tag("Player");
  auto& marker = world.CreateObject("PlayerStart");
  marker.transform().set_position({4, 1, -3});
  world.CreateObject("Placement").AddComponent<array_start_pos>().player_start_pos = marker;
  world.EndBuild();
  EXPECT_EQ(player.transform().position(), (Vector3{4, 1, -3}));
}

TEST(array_start_pos, EscortsAppearOnePerFrameUpToTheCount) {
  struct Case {
    const char* name;
    bool escape;
    int count;
    std::vector<size_t> per_frame;  // escorts in the scene after each of four frames
    size_t warnings;
  };
  const Case cases[] = {
      {"two of three places", true, 2, {1, 2, 2, 2}, 0},
      {"not an escape mission", false, 2, {0, 0, 0, 0}, 0},
      {"more asked than places: stops at the last place", true, 5, {1, 2, 3, 3}, 1},
  };
  for (const Case& c : cases) {
    World world;
    std::vector<ObjectRef> places;
    for (int i = 0; i < 3; ++i) {
      auto& p = world.CreateObject("EscortPlace" + std::to_string(i));
      p.transform().set_position({static_cast<float>(i), 0, 5});
      // Turns of 90, 180 and 270 degrees, so an escort that took over its place's rotation would
      // fail the identity check below.
      p.transform().set_eulerAngles({0, 90.0f * static_cast<float>(i + 1), 0});  // they appear unturned
      places.push_back(p);
    }
    auto& s = world.CreateObject("Placement").AddComponent<array_start_pos>();
    s.is_escape_mission = c.escape;
    s.spwan_gentle_man_escape_mission = c.count;
    s.gentle_man_pos_escape_mission = places;
    s.gentleman_prefab = Template{"Escort", [](GameObject& o) { o.set_tag("escort"); }};
    world.Step();
    EXPECT_TRUE(world.FindGameObjectsWithTag("escort").empty()) << c.name;  // waits for the call
    s.spawn_gentle_man();
    std::vector<size_t> seen;
    for (int f = 0; f < 4; ++f) {
      world.Step();
      seen.push_back(world.FindGameObjectsWithTag("escort").size());
    }
    EXPECT_EQ(seen, c.per_frame) << c.name;
    // Five asked for with three places gives a single warning, not one for each missing escort or
    // later frame.
    EXPECT_EQ(world.log().Count(LogLevel::Warning), c.warnings) << c.name;
    auto escorts = world.FindGameObjectsWithTag("escort");
    // Relies on the tag search returning escorts in the order they appeared, which is the order of
    // the places.
    for (size_t i = 0; i < escorts.size(); ++i) {
      EXPECT_EQ(escorts[i]->transform().position(), (Vector3{static_cast<float>(i), 0, 5})) << c.name;
      EXPECT_EQ(escorts[i]->transform().rotation(), Quaternion::identity()) << c.name;
    }
  }
}

}  // namespace
}  // namespace ws::test
