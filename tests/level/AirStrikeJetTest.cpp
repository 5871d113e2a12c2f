/*
 * Flies a jet towards a strike point and checks who is hurt, what is traced, what is drawn and
 * when the jet goes. The rig places soldiers and launches a jet 10 units short of (0, 0, 20); the
 * tests then advance the world frame by frame, at 60 frames a second. Strikes are counted from the
 * trace events, and damage is read from the hit points left on each soldier.
 */
#include <gtest/gtest.h>

#include "level/AirStrikeJet.h"
#include "platform/ExpectVector.h"
#include "platform/TraceJson.h"
#include "platform/kit/EnemyDamage.h"
#include "platform/render/OnScreen.h"

namespace ws::test {
namespace {

struct JetRig {
  // Declared before the world so that it is destroyed after it, because the world holds a plain
  // pointer to it.
  TraceCollector sink;
  World world;
  AirStrikeJet* jet = nullptr;

  JetRig() { world.traceSink = &sink; }
  std::vector<nlohmann::ordered_json> Strikes() const { return sink.Named("air_strike"); }
  EnemyDamage& Soldier(Vector3 at, float hit_points = 100) {
    auto& o = world.CreateObject("Soldier");
    o.set_tag("Flesh");
    o.transform().set_position(at);
    auto& body = o.AddComponent<EnemyDamage>();
    body.hitPoints = hit_points;
    return body;
  }
  // A jet 10 units short of (0, 0, 20) along +z, striking there.
  void Launch() {
    auto& o = world.CreateObject("Jet");
    o.transform().set_position({0, 0, 10});
    jet = &o.AddComponent<AirStrikeJet>();
    jet->speed = 30;
    jet->strikeDistance = 10;
    jet->strikeRadius = 5;
    jet->strikeDamage = 80;
    jet->lifeSeconds = 1;
  }
};

TEST(AirStrikeJet, StrikesOnceAtItsTargetHittingOnlyTheSoldiersNearIt) {
  JetRig rig;
  // Distances from the strike point are about 3.2, 5, 6 and 1, against a radius of 5. The edge
  // counts as inside, so three are hit, and the tough one goes from 500 to 420.
  auto& near = rig.Soldier({3, 0, 21});
  auto& edge = rig.Soldier({0, 0, 25});
  auto& far = rig.Soldier({0, 0, 26});
  auto& tough = rig.Soldier({0, 1, 20}, 500);
  rig.Launch();
  rig.world.StepFrames(19);  // 30 units a second: 9.5 units in
  EXPECT_TRUE(rig.Strikes().empty());
  // The twentieth step of half a unit completes the 10 units of strikeDistance.
  rig.world.Step();
  ASSERT_EQ(rig.Strikes().size(), 1u);
  EXPECT_EQ(rig.Strikes()[0]["hit"], 3);
  ExpectNear(rig.jet->transform().position(), {0, 0, 20}, "strike point");
  EXPECT_EQ(near.hitPoints, 20);
  EXPECT_EQ(edge.hitPoints, 20);
  EXPECT_EQ(far.hitPoints, 100);
  EXPECT_EQ(tough.hitPoints, 420);
  rig.world.StepFrames(30);
  EXPECT_EQ(rig.Strikes().size(), 1u);
  EXPECT_EQ(tough.hitPoints, 420);
}

TEST(AirStrikeJet, FliesOnAfterTheStrikeAndIsGoneAfterItsTime) {
  JetRig rig;
  rig.Launch();
  // A reference that turns false once the object is destroyed; the plain pointer in the rig could
  // not be tested for that.
  ObjectRef jet = rig.jet->gameObject();
  rig.world.StepFrames(20);
  // The one second of life runs from the strike, not the launch. The jet is still there after 79
  // frames, at about z = 49.5, and gone by frame 81.
  rig.world.StepFrames(59);
  ASSERT_TRUE(jet);
  EXPECT_GT(jet->transform().position().z, 45);
  rig.world.StepFrames(2);
  EXPECT_FALSE(jet);
}

// Where someone watches, the strike bursts on each soldier caught and round its ring, on the
// ground; a headless strike makes nothing and traces the same.
TEST(AirStrikeJet, BurstsOnTheSoldiersCaughtAndRoundItsRingOnlyWhereSomeoneWatches) {
  for (bool on_screen : {true, false}) {
    JetRig rig;
    if (on_screen) MarkOnScreen(rig.world);
    rig.Soldier({3, 1, 21});
    rig.Soldier({0, 0, 40});  // out of reach
    rig.Launch();
    std::vector<Vector3> bursts;
    rig.jet->blast = Template{"Blast", [&](GameObject& o) { bursts.push_back(o.transform().position()); }};
    rig.world.StepFrames(20);
    ASSERT_EQ(rig.Strikes().size(), 1u);
    EXPECT_EQ(rig.Strikes()[0]["hit"], 1);
    if (!on_screen) {
      EXPECT_TRUE(bursts.empty());
      continue;
    }
    // Built before it is placed: the places are read once the strike is over.
    bursts.clear();
    for (GameObject* o : rig.world.Roots())
      if (o && o->name == "Blast") bursts.push_back(o->transform().position());
    ASSERT_EQ(bursts.size(), 6u) << "one on the soldier caught, five round the ring";
    // The soldier stands at height 1, but the burst is placed at height 0 below him.
    ExpectNear(bursts[0], {3, 0, 21}, "on the soldier, on the ground");
    for (size_t i = 1; i < bursts.size(); ++i) {
      EXPECT_NEAR(bursts[i].y, 0, 1e-5f);
      EXPECT_NEAR(Vector3::Distance(bursts[i], {0, 0, 20}), rig.jet->strikeRadius, 1e-3f);
    }
    EXPECT_GT(Vector3::Distance(bursts[1], bursts[2]), 1) << "spread round the ring";
  }
}

TEST(AirStrikeJet, StandsStillWhileTheLevelIsFrozen) {
  JetRig rig;
  auto& soldier = rig.Soldier({0, 0, 20});
  rig.Launch();
  rig.world.SetTimeScale(0);
  // Two seconds of frames would carry a moving jet 60 units, far past its strike point.
  rig.world.StepFrames(120);
  EXPECT_EQ(soldier.hitPoints, 100);
  ExpectNear(rig.jet->transform().position(), {0, 0, 10}, "frozen");
}

}  // namespace
}  // namespace ws::test
