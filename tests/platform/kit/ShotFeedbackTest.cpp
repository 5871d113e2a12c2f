#include <gtest/gtest.h>

#include "platform/kit/EnemyDamage.h"
#include "platform/kit/GunLook.h"
#include "platform/kit/ShotFeedback.h"
#include "platform/kit/WeaponSwitcher.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/render/OnScreen.h"
#include "platform/render/ShapeAlpha.h"

namespace ws::test {
namespace {

// A camera at the origin looking along +z with one gun in its holder, the effects as the
// level builds them, and whatever a case puts in front of it.
struct Range {
  World world;
  Weapon* gun = nullptr;
  GameObject* holder = nullptr;
  GameObject* flash = nullptr;
  GameObject* tracer = nullptr;
  GameObject* sparks = nullptr;
  GameObject* marker = nullptr;
  ShotFeedback* fx = nullptr;

  explicit Range(bool on_screen = true) {
    if (on_screen) MarkOnScreen(world);
    auto& cam = world.CreateObject("Camera");
    cam.set_tag("MainCamera");
    cam.AddComponent<Camera>();
    auto& switcher = cam.AddComponent<WeaponSwitcher>();
    holder = &world.CreateObject("Weapons", &cam);
    gun = &world.CreateObject("rifle", holder).AddComponent<Weapon>();
    gun->owned = true;
    gun->range = 50;
    gun->fireRate = 100;
    auto& model = world.CreateObject("Model", &gun->gameObject());
    model.transform().set_localPosition({0.2f, -0.2f, 0.6f});
    model.AddComponent<ShapeRenderer>().size = {0.08f, 0.12f, 0.6f};
    switcher.weapons = {Ref<Weapon>(*gun)};
    flash = &world.CreateObject("MuzzleFlash", holder);
    flash->AddComponent<ShapeRenderer>();
    tracer = &world.CreateObject("Tracer");
    tracer->AddComponent<ShapeRenderer>();
    sparks = &world.CreateObject("HitSparks");
    world.CreateObject("Spark", sparks).AddComponent<ShapeRenderer>();
    for (GameObject* hidden : {flash, tracer, sparks}) SetShapeAlpha(*hidden, 0);
    marker = &world.CreateObject("HitMarker");
    auto& marker_image = marker->AddComponent<Image>();
    marker_image.color.a = 0;
    fx = &cam.AddComponent<ShotFeedback>();
    fx->guns = *holder;
    fx->flash = *flash;
    fx->tracer = *tracer;
    fx->sparks = *sparks;
    fx->hitMarker = marker_image;
    world.Step();
  }
  void Soldier(Vector3 at) {
    auto& root = world.CreateObject("Soldier");
    root.transform().set_position(at);
    root.AddComponent<EnemyDamage>().hitPoints = 1000;
    world.CreateObject("HitBox", &root).AddComponent<Collider>(ColliderShape::Capsule);
  }
  void Wall(Vector3 at) { world.CreateObject("Wall").AddComponent<Collider>(ColliderShape::Box).center = at; }
  // One shot, seen at the end of the next frame.
  void Shoot() {
    ASSERT_TRUE(gun->Fire());
    world.Step();
  }
  float TracerAlpha() const { return tracer->GetComponent<ShapeRenderer>()->color.a; }
  bool MarkerUp() const { return marker->GetComponent<Image>()->color.a > 0; }
};

TEST(ShotFeedback, AShotFlashesKicksAndTracesThenEachIsGoneAfterItsFrames) {
  Range r;
  const Vector3 rest = r.holder->transform().localPosition();
  r.Soldier({0, -0.5f, 20});
  r.Shoot();
  EXPECT_TRUE(ShapeShown(*r.flash));
  EXPECT_TRUE(ShapeShown(*r.tracer));
  // The flash at the muzzle: the model's far end.
  EXPECT_NEAR(r.flash->transform().position().z, 0.9f, 0.1f);
  // The guns kick back and up.
  EXPECT_LT(r.holder->transform().localPosition().z, rest.z - 0.01f);
  EXPECT_LT((r.holder->transform().rotation() * Vector3::forward()).z, 0.999f);
  EXPECT_GT((r.holder->transform().rotation() * Vector3::forward()).y, 0.01f);
  // The tracer runs from a little beyond the muzzle to where the shot stopped.
  const Transform& t = r.tracer->transform();
  const float length = r.tracer->GetComponent<ShapeRenderer>()->size.z;
  const Vector3 far_end = t.position() + t.forward() * (length / 2);
  EXPECT_NEAR(Vector3::Distance(far_end, r.gun->lastShotTo), 0, 1e-3f);
  EXPECT_NEAR(r.gun->lastShotTo.z, 19.5f, 1e-3f) << "the shot stops at the soldier's hit box";
  EXPECT_GT(length, 17.0f);

  const float first = r.TracerAlpha();
  long frames_flash = 1, frames_tracer = 1;
  for (int i = 0; i < 20; ++i) {
    r.world.Step();
    if (ShapeShown(*r.flash)) ++frames_flash;
    if (ShapeShown(*r.tracer)) {
      ++frames_tracer;
      EXPECT_LT(r.TracerAlpha(), first) << "the tracer fades";
    }
  }
  EXPECT_EQ(frames_flash, r.fx->flashFrames);
  EXPECT_EQ(frames_tracer, r.fx->tracerFrames);
  EXPECT_EQ(r.holder->transform().localPosition(), rest) << "the guns come back to rest";
  EXPECT_FALSE(ShapeShown(*r.sparks));
}

// A gun with its own look kicks and flashes by its own figures, not the camera's.
TEST(ShotFeedback, AGunKicksAndFlashesByItsOwnLook) {
  struct Kick {
    float back, up, flash, default_back, default_up;
  };
  auto shoot = [](bool own_look) {
    Range r;
    if (own_look) {
      auto& look = r.gun->gameObject().AddComponent<GunLook>();
      look.recoilKick = 0.2f;
      look.recoilPitch = 12;
      look.flashSize = 1.8f;
    }
    const Vector3 rest = r.holder->transform().localPosition();
    r.Shoot();
    const Vector3 ahead = r.holder->transform().rotation() * Vector3::forward();
    return Kick{rest.z - r.holder->transform().localPosition().z, std::asin(ahead.y) / kDeg2Rad,
                r.flash->transform().localScale().x, r.fx->recoilKick, r.fx->recoilPitch};
  };
  const Kick plain = shoot(false), heavy = shoot(true);
  EXPECT_NEAR(plain.flash, 1, 1e-5f);
  EXPECT_NEAR(heavy.flash, 1.8f, 1e-5f);
  ASSERT_GT(plain.back, 0);
  ASSERT_GT(plain.up, 0);
  // Both at the same point of their easing: the heavy gun's kick is its own times the same share.
  EXPECT_NEAR(heavy.back / plain.back, 0.2f / plain.default_back, 0.01f);
  EXPECT_NEAR(heavy.up / plain.up, 12 / plain.default_up, 0.05f);
}

TEST(ShotFeedback, TheHitMarkerShowsOnlyForAHitOnASoldier) {
  struct Case {
    const char* name;
    bool soldier, wall;
    bool marker, sparks;
    float stops_at;  // z of the shot's end; beyond the camera's near plane when it meets nothing
  };
  const Case cases[] = {
      {"a soldier", true, false, true, true, 19.5f},
      {"a wall", false, true, false, true, 19.5f},
      {"nothing: the tracer runs the gun's range", false, false, false, false, 50},
  };
  for (const Case& c : cases) {
    Range r;
    if (c.soldier) r.Soldier({0, -0.5f, 20});
    if (c.wall) r.Wall({0, 0, 20});
    r.Shoot();
    EXPECT_EQ(r.MarkerUp(), c.marker) << c.name;
    EXPECT_EQ(ShapeShown(*r.sparks), c.sparks) << c.name;
    const float from = c.soldier || c.wall ? 0 : r.gun->lastShotFrom.z;
    EXPECT_NEAR(r.gun->lastShotTo.z, from + c.stops_at, 1e-3f) << c.name;
    if (c.sparks) {
      EXPECT_NEAR(Vector3::Distance(r.sparks->transform().position(), r.gun->lastShotTo), 0, 1e-4f) << c.name;
    }
    for (int i = 0; i < r.fx->markerFrames; ++i) r.world.Step();
    EXPECT_FALSE(r.MarkerUp()) << c.name << ": the marker goes down";
  }
}

// A second shot flashes again, and its hit keeps the marker up from its own frame.
TEST(ShotFeedback, EachShotStartsItsOwnEffects) {
  Range r;
  r.Soldier({0, -0.5f, 20});
  r.Shoot();
  for (int i = 0; i < r.fx->flashFrames + 1; ++i) r.world.Step();
  ASSERT_FALSE(ShapeShown(*r.flash));
  r.Shoot();
  EXPECT_TRUE(ShapeShown(*r.flash)) << "a second shot flashes again";
  for (int i = 0; i < r.fx->markerFrames; ++i) {
    EXPECT_TRUE(r.MarkerUp()) << "frame " << i << " after the second hit";
    r.world.Step();
  }
  EXPECT_FALSE(r.MarkerUp());
}

TEST(ShotFeedback, NobodyWatchingNothingIsShownAndNothingRunsPerFrame) {
  Range r(false);
  r.Soldier({0, -0.5f, 20});
  r.Shoot();
  EXPECT_FALSE(r.fx->enabled());
  EXPECT_FALSE(ShapeShown(*r.flash));
  EXPECT_FALSE(ShapeShown(*r.tracer));
  EXPECT_FALSE(r.MarkerUp());
  EXPECT_TRUE(r.gun->lastShotHitSoldier) << "the shot itself is the same";
}

}  // namespace
}  // namespace ws::test
