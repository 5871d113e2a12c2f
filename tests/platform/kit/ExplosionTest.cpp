/*
 * Follows one explosion from its first frame until it removes itself. Blast builds a root object
 * with three child shapes and hands them to the Explosion component, which changes their size,
 * height and alpha as its age grows. The test steps through flash, fire and smoke in that order
 * and takes its frame counts and loop limits from the component's own durations.
 */
#include <gtest/gtest.h>

#include "platform/kit/Explosion.h"
#include "platform/render/ShapeAlpha.h"
#include "platform/render/ShapeRenderer.h"

namespace ws::test {
namespace {

struct Blast {
  World world;
  // References instead of pointers, because the blast destroys its own objects and the test has to
  // ask afterwards whether the root still exists.
  ObjectRef root, flash, fire, smoke;
  Explosion* fx = nullptr;

  Blast() {
    GameObject& r = world.CreateObject("Blast");
    auto part = [&](const char* name) -> GameObject& {
      GameObject& o = world.CreateObject(name, &r);
      o.AddComponent<ShapeRenderer>();
      return o;
    };
    root = r;
    flash = part("Flash");
    fire = part("Fireball");
    smoke = part("Smoke");
    fx = &r.AddComponent<Explosion>();
    fx->flash = flash;
    fx->fireball = fire;
    fx->smoke = smoke;
  }
  float Alpha(const ObjectRef& o) const { return o->GetComponent<ShapeRenderer>()->color.a; }
  float Size(const ObjectRef& o) const { return o->transform().localScale().x; }
};

TEST(Explosion, FlashesBurnsOutAndItsSmokeRisesAndFadesThenItIsGone) {
  Blast b;
  b.world.Step();
  EXPECT_TRUE(ShapeShown(*b.flash.get())) << "the flash at once";
  EXPECT_GT(b.Alpha(b.fire), 0.9f);
  const float fire_first = b.Size(b.fire);
  const double dt = b.world.deltaTime();
  // The cast drops the fraction, so one more frame is added to get past the end of the flash.
  const int frames_to = static_cast<int>(b.fx->flashSeconds / dt) + 1;
  b.world.StepFrames(frames_to);
  EXPECT_FALSE(ShapeShown(*b.flash.get())) << "the flash is over in a moment";
  EXPECT_GT(b.Size(b.fire), fire_first) << "the fireball swells";

  // Through the fire's life its alpha only falls; the smoke thickens and then thins.
  float last_fire = b.Alpha(b.fire), peak_smoke = 0, smoke_height = b.smoke->transform().localPosition().y;
  while (b.fx->age < b.fx->fireSeconds) {
    b.world.Step();
    // The small allowance covers float rounding where the alpha hardly changes between two frames.
    EXPECT_LE(b.Alpha(b.fire), last_fire + 1e-6f);
    last_fire = b.Alpha(b.fire);
    // Taken in every frame, as the smoke may be at its thickest anywhere within the fire's life.
    peak_smoke = std::max(peak_smoke, b.Alpha(b.smoke));
  }
  EXPECT_FALSE(ShapeShown(*b.fire.get())) << "burnt out";
  EXPECT_NEAR(peak_smoke, b.fx->smokeAlpha, 0.1f);
  const float smoke_mid = b.Alpha(b.smoke);
  EXPECT_GT(smoke_mid, 0.2f);
  EXPECT_GT(b.smoke->transform().localPosition().y, smoke_height) << "the smoke rises";
  EXPECT_GT(b.Size(b.smoke), b.fx->smokeSize * 0.4f);

  while (b.root && b.fx->age < b.fx->smokeSeconds - 2 * dt) b.world.Step();
  // The loop above stops about two frames short of smokeSeconds, so the last thin smoke can still
  // be read. It tests root before fx because fx is a plain pointer that is no longer valid once
  // the blast has been destroyed.
  ASSERT_TRUE(b.root);
  EXPECT_LT(b.Alpha(b.smoke), smoke_mid * 0.1f) << "the smoke fades away";
  // Three steps are enough to carry the age over the two frames left.
  b.world.StepFrames(3);
  EXPECT_FALSE(b.root) << "and the blast is gone once the smoke has cleared";
}

}  // namespace
}  // namespace ws::test
