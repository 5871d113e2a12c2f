/*
 * Hits and heals a player and reads the alpha of the edge picture that HurtFlash drives. A blow
 * sets the picture to its peak on the next frame and it fades over flashFrames frames; a heal, or
 * a blow in a world not marked as on screen, leaves it dark.
 */
#include <gtest/gtest.h>

#include "hud/HurtFlash.h"
#include "platform/render/OnScreen.h"
#include "platform/ui/Widgets.h"

namespace ws::test {
namespace {

// The player and the edge picture, as the level's interface has them.
struct Hud {
  World world;
  FPSPlayer* player = nullptr;
  GameObject* edges = nullptr;
  HurtFlash* flash = nullptr;

  explicit Hud(bool on_screen = true) {
    // Marked before the first step, so the flash knows from its start whether it is watched.
    if (on_screen) MarkOnScreen(world);
    GameObject& body = world.CreateObject("Player");
    player = &body.AddComponent<FPSPlayer>();
    edges = &world.CreateObject("HurtFlash");
    // Alpha 0 is the dark state, and Lit counts anything above it as a flash.
    edges->AddComponent<Image>().color = {1, 1, 1, 0};
    flash = &body.AddComponent<HurtFlash>();
    flash->player = player;
    flash->edges = *edges;
    // Lets the flash start before a test deals its first blow.
    world.Step();
  }
  float Alpha() const { return edges->GetComponent<Image>()->color.a; }
  bool Lit() const { return Alpha() > 0; }
};

TEST(HurtFlash, ABlowLightsTheEdgesThatFadeOutOverTheirFrames) {
  Hud h;
  h.player->ApplyDamage(10);
  h.world.Step();
  ASSERT_TRUE(h.Lit());
  EXPECT_NEAR(h.Alpha(), h.flash->peakAlpha, 1e-6f);
  // Starts at 1 for the frame just checked. The 40 steps must outlast flashFrames, or the count
  // would fall short.
  int lit = 1;
  float last = h.Alpha();
  for (int i = 0; i < 40; ++i) {
    h.world.Step();
    if (!h.Lit()) continue;
    ++lit;
    EXPECT_LT(h.Alpha(), last);
    last = h.Alpha();
  }
  EXPECT_EQ(lit, h.flash->flashFrames);

  // A second blow half way lights it again from full.
  h.player->ApplyDamage(10);
  // Stops while the first flash is still fading, so a return to the peak can only come from the
  // second blow.
  for (int i = 0; i < h.flash->flashFrames / 2; ++i) h.world.Step();
  h.player->ApplyDamage(10);
  h.world.Step();
  EXPECT_NEAR(h.Alpha(), h.flash->peakAlpha, 1e-6f);
}

TEST(HurtFlash, NoBlowNoFlash) {
  struct Case {
    const char* name;
    bool on_screen;
    float damage, heal;
  };
  const Case cases[] = {
      {"nothing happens", true, 0, 0},
      {"a heal", true, 0, 30},
      {"a blow nobody watches", false, 10, 0},
  };
  for (const Case& c : cases) {
    Hud h(c.on_screen);
    if (c.damage > 0) h.player->ApplyDamage(c.damage);
    if (c.heal > 0) h.player->HealPlayer(c.heal);
    // Looks at three frames in a row, so a flash that comes late is caught too.
    for (int i = 0; i < 3; ++i) {
      h.world.Step();
      EXPECT_FALSE(h.Lit()) << c.name;
    }
  }
}

}  // namespace
}  // namespace ws::test
