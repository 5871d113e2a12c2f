/*
 * Drives soldiers frame by frame and reads back how their figures are posed: the stride, the aim,
 * the muzzle flash and the fall. Each case builds its own Squad, changes what the pose follows
 * (the root's place, the mind's flags and shot count, the body's damage), steps the world and
 * measures the joints. Times are turned into frames at 60 a second, so a different step length
 * would upset the counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/kit/EnemyController.h"
#include "platform/kit/EnemyDamage.h"
#include "platform/kit/SoldierFigure.h"
#include "platform/render/OnScreen.h"
#include "platform/render/ShapeAlpha.h"

namespace ws::test {
namespace {

// A soldier with no player to find (its mind stands still unless a case moves it) and a bare
// figure: joints at the hips and shoulders, a flash on the gun.
struct Squad {
  World world;
  GameObject* root = nullptr;
  EnemyController* mind = nullptr;
  EnemyDamage* body = nullptr;
  SoldierFigure* pose = nullptr;

  explicit Squad(bool on_screen = true) {
    if (on_screen) MarkOnScreen(world);
    root = &world.CreateObject("Enemy");
    mind = &root->AddComponent<EnemyController>();
    body = &root->AddComponent<EnemyDamage>();
    // At 60 frames a second the death takes 30 frames and the corpse then lies for 120.
    body->deathSeconds = 0.5f;
    body->corpseSeconds = 2;
    pose = &root->AddComponent<SoldierFigure>();
    GameObject& figure = world.CreateObject("Figure", root);
    auto joint = [&](const char* name, float x, float y) {
      GameObject& j = world.CreateObject(name, &figure);
      j.transform().set_localPosition({x, y, 0});
      return ObjectRef(j);
    };
    pose->figure = figure;
    pose->legL = joint("LegL", -0.12f, 0.9f);
    pose->legR = joint("LegR", 0.12f, 0.9f);
    pose->armL = joint("ArmL", -0.3f, 1.45f);
    pose->armR = joint("ArmR", 0.3f, 1.45f);
    GameObject& flash = world.CreateObject("MuzzleFlash", pose->armR.get());
    // Alpha 0 hides the flash, so the aiming test can expect it unlit until a shot is counted.
    flash.AddComponent<ShapeRenderer>().color.a = 0;
    pose->muzzleFlash = flash;
    world.Step();
  }
  // Where a limb hanging from a joint points, in the soldier's own frame.
  static Vector3 Limb(const ObjectRef& joint) { return joint.get()->transform().localRotation() * Vector3{0, -1, 0}; }
  // Degrees forward of hanging straight down: a limb at {0, -1, 0} gives 0, one pointing ahead at
  // {0, 0, 1} gives 90, and one swung back is negative.
  static float Swing(const ObjectRef& joint) { return std::atan2(Limb(joint).z, -Limb(joint).y) / kDeg2Rad; }
};

TEST(SoldierFigure, AWalkingSoldiersLegsAndArmsSwingAndAStandingOnesDoNot) {
  for (bool walks : {true, false}) {
    Squad s;
    float widest = 0;
    bool opposite = true;
    for (int i = 0; i < 60; ++i) {
      // The test moves the root itself, 0.05 a frame or 3 a second, without going through the
      // mind.
      if (walks) s.root->transform().Translate(Vector3{0, 0, 3.0f / 60}, Space::World);
      s.world.Step();
      widest = std::max(widest, std::abs(Squad::Swing(s.pose->legL)));
      // Within a degree of straight down the sign means little, so only wider swings are compared.
      if (std::abs(Squad::Swing(s.pose->legL)) > 1 &&
          (Squad::Swing(s.pose->legL) > 0) == (Squad::Swing(s.pose->legR) > 0))
        opposite = false;
      if (std::abs(Squad::Swing(s.pose->legL)) > 1 &&
          (Squad::Swing(s.pose->legL) > 0) == (Squad::Swing(s.pose->armL) > 0))
        opposite = false;
    }
    EXPECT_EQ(s.pose->walking, walks);
    if (walks) {
      EXPECT_GT(widest, 20) << "the legs swing with the stride";
      EXPECT_LE(widest, s.pose->strideDegrees + 0.01f);
      EXPECT_TRUE(opposite) << "one leg forward as the other goes back, each arm against its leg";
    } else {
      EXPECT_LT(widest, 0.01f) << "a standing soldier stands straight";
    }
  }
}

TEST(SoldierFigure, AnAimingSoldierRaisesHisGunAndEachShotFlashes) {
  Squad s;
  s.mind->hasFoundPlayer = true;
  s.world.Step();
  // The limb's z is the sine of its lift: below 0.5 is less than 30 degrees forward, above 0.95
  // more than about 72.
  EXPECT_LT(Squad::Limb(s.pose->armR).z, 0.5f) << "found but not yet allowed to attack: arms down";
  s.mind->attackPermission = true;
  s.world.Step();
  EXPECT_GT(Squad::Limb(s.pose->armR).z, 0.95f) << "the right arm and its gun point forward";
  EXPECT_GT(Squad::Limb(s.pose->armL).z, 0.95f);

  GameObject* flash = s.pose->muzzleFlash.get();
  EXPECT_FALSE(ShapeShown(*flash));
  ++s.mind->shotsFired;  // what a shot at the player leaves on the soldier
  // Counting over ten steps also shows that the flash goes out again; it needs flashFrames to be
  // ten or less.
  int lit = 0;
  for (int i = 0; i < 10; ++i) {
    s.world.Step();
    if (ShapeShown(*flash)) ++lit;
  }
  EXPECT_EQ(lit, s.pose->flashFrames);
}

TEST(SoldierFigure, ADeadSoldierTipsOverLiesStillAndIsRemovedWithTheBody) {
  Squad s;
  s.body->ApplyDamage(1000);
  GameObject* figure = s.pose->figure.get();
  const int fall_frames = static_cast<int>(s.body->deathSeconds * 60);
  float last = 0;
  // Stops after 15 of the 30 frames, where the fall must have begun but not be nearly over.
  for (int i = 0; i < fall_frames / 2; ++i) {
    s.world.Step();
    EXPECT_GE(s.pose->fallen, last);
    last = s.pose->fallen;
  }
  EXPECT_GT(s.pose->fallen, 0.05f);
  EXPECT_LT(s.pose->fallen, 0.9f) << "the fall takes the time the death takes";
  for (int i = 0; i < fall_frames; ++i) s.world.Step();
  EXPECT_EQ(s.pose->fallen, 1);
  // Flat on his back: the figure's up now points away from where he faced.
  const Vector3 up = figure->transform().rotation() * Vector3::up();
  EXPECT_NEAR(up.y, 0, 1e-3f);
  EXPECT_NEAR(up.z, -1, 1e-3f);
  EXPECT_NEAR(s.root->transform().position().y, 0, 1e-6f) << "the soldier's own place is untouched";

  // He lies there until the body goes, and goes with it.
  const int corpse_frames = static_cast<int>(s.body->corpseSeconds * 60);
  // 45 frames have passed since the hit, so 90 more make 135, still short of 30 + 120 = 150. The
  // 60 after that reach 195, past the removal, and from then on the Squad's pointers to the
  // soldier must not be used.
  for (int i = 0; i < corpse_frames - 30; ++i) s.world.Step();
  ASSERT_NE(s.world.Find("Enemy"), nullptr);
  EXPECT_NEAR((figure->transform().rotation() * Vector3::up()).z, -1, 1e-3f);
  for (int i = 0; i < 60; ++i) s.world.Step();
  EXPECT_EQ(s.world.Find("Enemy"), nullptr);
}

TEST(SoldierFigure, NobodyWatchingTheFigureIsNeverPosed) {
  Squad s(false);
  // This step and the fatal hit below would each pose a watched figure.
  s.root->transform().Translate(Vector3{0, 0, 0.05f}, Space::World);
  s.body->ApplyDamage(1000);
  for (int i = 0; i < 60; ++i) s.world.Step();
  EXPECT_FALSE(s.pose->enabled());
  EXPECT_EQ(s.pose->fallen, 0);
  EXPECT_EQ(s.pose->figure.get()->transform().localRotation(), Quaternion::identity());
}

}  // namespace
}  // namespace ws::test
