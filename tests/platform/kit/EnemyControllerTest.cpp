/*
 * Checks how an enemy soldier hears, approaches and shoots the player. Field builds a world with
 * the player at the origin and one soldier on the z axis, with ranges, speed and fire interval
 * fixed; a test changes a few settings, steps the world and reads distance, shots and hit points.
 * Having found the player and being allowed to attack are separate flags, and without the
 * permission the soldier neither walks nor shoots. The expected numbers count 60 steps as one
 * second.
 */
#include <gtest/gtest.h>

#include "platform/ExpectVector.h"

#include "platform/kit/EnemyController.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/physics/Collider.h"

namespace ws::test {
namespace {

struct Field {
  World world;
  FPSPlayer* player = nullptr;
  EnemyController* mind = nullptr;

  explicit Field(float distance) {
    auto& p = world.CreateObject("Player");
    p.set_tag("Player");
    player = &p.AddComponent<FPSPlayer>();
    auto& e = world.CreateObject("Enemy");
    e.transform().set_position({0, 0, distance});
    mind = &e.AddComponent<EnemyController>();
    // The ranges are nested, so a soldier closing in passes them one after another: he hears at
    // 40, shoots from 20 and halts at 10. With accuracy 1 the damage follows exactly from the
    // number of shots.
    mind->hearingRange = 40;
    mind->shootingRange = 20;
    mind->attackRange = 10;
    mind->walkSpeed = 5;
    mind->fireInterval = 0.5f;
    mind->damage = 3;
    mind->accuracy = 1;
  }
  // Measured from the world's origin, so it is the gap to the player only as long as the player
  // stays there.
  float Distance() const { return mind->transform().position().magnitude(); }
};

TEST(EnemyController, HearsThePlayerOnlyWithinHearingRange) {
  // The range includes its limit: 40 is heard, 40.5 is not.
  for (auto [distance, found] : {std::pair{40.0f, true}, std::pair{40.5f, false}}) {
    Field f(distance);
    f.world.StepFrames(2);
    EXPECT_EQ(f.mind->hasFoundPlayer, found) << distance;
    EXPECT_EQ(f.Distance(), distance) << "held soldiers stand still";
  }
}

TEST(EnemyController, AllowedSoldierClosesInToAttackRangeAndShootsWithinShootingRange) {
  Field f(30);
  f.world.StepFrames(60);
  EXPECT_EQ(f.Distance(), 30);  // found, but not allowed to attack
  EXPECT_EQ(f.mind->shotsFired, 0);

  f.mind->attackPermission = true;
  f.world.StepFrames(60);  // 5 units a second: 25 left, not yet in shooting range
  EXPECT_NEAR(f.Distance(), 25, 1e-3);
  EXPECT_EQ(f.mind->shotsFired, 0);
  f.world.StepFrames(60 * 4);  // reaches 20 after 1 s, shoots every 0.5 s, stops at 10
  EXPECT_NEAR(f.Distance(), 10, 1e-3);
  // One of the four seconds goes on walking from 25 to 20; the other three, at a shot every 0.5 s,
  // make six shots, fired while he still walks as well as after he halts.
  EXPECT_EQ(f.mind->shotsFired, 6);
  EXPECT_EQ(f.player->hitPoints, 100 - 6 * 3);
  EXPECT_NEAR(f.mind->transform().position().y, 0, 1e-6);

  f.mind->attackPermission = false;  // paused
  f.world.StepFrames(120);
  EXPECT_EQ(f.mind->shotsFired, 6);
}

TEST(EnemyController, MissesAsOftenAsItsAccuracySays) {
  Field f(10);
  f.mind->accuracy = 0;
  f.mind->attackPermission = true;
  // He starts at attack range and can shoot from the beginning: 300 frames are 5 s, which makes
  // ten shots, counted although none of them hits.
  f.world.StepFrames(300);
  EXPECT_EQ(f.mind->shotsFired, 10);
  EXPECT_EQ(f.player->hitPoints, 100);
}

Collider& AddWall(World& w, Vector3 at, Vector3 size) {
  auto& o = w.CreateObject("Wall");
  o.transform().set_position(at);
  auto& c = o.AddComponent<Collider>(ColliderShape::Box);
  c.size = size;
  return c;
}

// Cover square across its way: it never stands inside it, steps round the end and comes on.
TEST(EnemyController, WalksRoundCoverSquareAcrossItsWay) {
  Field f(30);
  Collider& wall = AddWall(f.world, {0, 1, 20}, {6, 2, 0.4f});
  f.mind->attackPermission = true;
  f.mind->hasFoundPlayer = true;
  // The two ends of the capsule that stands for his body. The lower end starts above stepHeight,
  // so an obstacle he could step onto does not count as being inside it.
  const Vector3 head{0, f.mind->height - f.mind->radius, 0}, foot{0, f.mind->stepHeight + f.mind->radius, 0};
  // The straight way of 20 units takes 4 s at 5 units a second, so ten seconds leave time for the
  // detour.
  for (int frame = 0; frame < 60 * 10; ++frame) {
    f.world.Step();
    Vector3 at = f.mind->transform().position();
    Contact c;
    if (wall.Overlap(at + foot, at + head, f.mind->radius, c)) {
      ASSERT_LT(c.depth, 1e-3f) << "inside the cover at frame " << frame;
    }
  }
  EXPECT_NEAR(f.Distance(), 10, 0.05f) << "got round and closed in";
}

TEST(EnemyController, StopsAtThePlayersBodyWithoutCirclingIt) {
  Field f(3);
  auto& bulk = f.player->gameObject().AddComponent<Collider>(ColliderShape::Capsule);
  bulk.center = {0, 0.9f, 0};
  bulk.radius = 0.4f;
  bulk.height = 1.8f;
  // With attackRange at 0 the distance no longer halts him, so the player's capsule must. He ends
  // at z 0.8, which is 0.4 outside its surface, and x near 0 shows he did not slide round it.
  f.mind->attackRange = 0;
  f.mind->attackPermission = true;
  f.world.StepFrames(120);
  ExpectNear(f.mind->transform().position(), {0, 0, 0.8f}, "face to face", 0.01f);
}

}  // namespace
}  // namespace ws::test
