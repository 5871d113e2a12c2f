/*
 * Steps a small simulated world by whole frames and compares a body's place, speed and turn with
 * values worked out by hand. The shared fixture builds a fresh world with one body in it; a test
 * sets the body's fields, steps the world, then reads the result. The expected numbers take a
 * frame as 1/60 s, so StepFrames(60) is one second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/World.h"
#include "platform/physics/Rigidbody.h"

namespace ws {
namespace {

struct Drop {
  World w;
  // Points into an object made in w, so it must not be used once the Drop is gone.
  Rigidbody* body;
  explicit Drop(Vector3 at = {0, 100, 0}) {
    auto& o = w.CreateObject("crate");
    o.transform().set_position(at);
    body = &o.AddComponent<Rigidbody>();
  }
  Vector3 pos() const { return body->position(); }
};

TEST(Rigidbody, FallsUnderGravityStepByStep) {
  Drop d;
  d.w.StepFrames(60);
  // Semi-implicit Euler: speed first, then place. After n frames of dt the drop is
  // g dt^2 n (n + 1) / 2.
  const double dt = 1.0 / 60.0;
  EXPECT_NEAR(d.body->velocity.y, -9.81, 1e-3);
  // 9.81 / 3600 * 1830 = 4.987, so y ends near 95.013. Moving before gaining speed, or the exact
  // 4.905 of free fall, would miss the tolerance.
  EXPECT_NEAR(d.pos().y, 100 - 9.81 * dt * dt * 60 * 61 / 2, 1e-3);
  EXPECT_NEAR(d.pos().x, 0, 1e-6);
}

TEST(Rigidbody, WhatKeepsABodyFromMoving) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below can capture nothing and work only on the Drop
    // they are given.
    void (*setup)(Drop&);
    Vector3 expect_after_one_second;
  } cases[] = {
      {"kinematic", [](Drop& d) { d.body->isKinematic = true; d.body->velocity = {5, 0, 0}; }, {0, 100, 0}},
      {"disabled", [](Drop& d) { d.body->set_enabled(false); }, {0, 100, 0}},
      {"inactive object", [](Drop& d) { d.body->gameObject().SetActive(false); }, {0, 100, 0}},
      {"game time frozen", [](Drop& d) { d.w.SetTimeScale(0); }, {0, 100, 0}},
      {"no gravity: straight line", [](Drop& d) { d.body->useGravity = false; d.body->velocity = {3, 0, -1}; },
       {3, 100, -1}},
  };
  for (auto& c : cases) {
    Drop d;
    c.setup(d);
    d.w.StepFrames(60);
    EXPECT_NEAR(d.pos().x, c.expect_after_one_second.x, 1e-3) << c.what;
    EXPECT_NEAR(d.pos().y, c.expect_after_one_second.y, 1e-3) << c.what;
    EXPECT_NEAR(d.pos().z, c.expect_after_one_second.z, 1e-3) << c.what;
  }
}

TEST(Rigidbody, RestsOnTheGroundHeight) {
  Drop d({0, 1, 0});
  d.w.physics().groundHeight = 0.0f;
  d.body->velocity = {2, 0, 0};
  // The fall of 1 ends at about frame 27, so most of the two seconds is spent on the ground while
  // x still gains 2 per second.
  d.w.StepFrames(120);
  EXPECT_FLOAT_EQ(d.pos().y, 0);
  EXPECT_FLOAT_EQ(d.body->velocity.y, 0) << "no bounce, no sinking speed kept";
  EXPECT_NEAR(d.pos().x, 4, 1e-3) << "sliding on is not stopped";
}

TEST(Rigidbody, DragForcesAndMass) {
  Drop d;
  d.body->useGravity = false;
  d.body->drag = 2;
  d.body->velocity = {10, 0, 0};
  d.w.Step();
  // Drag divides the speed: 10 / 1.0333 = 9.6774. Multiplying by 1 - drag * dt would give 9.6667
  // and fail.
  EXPECT_NEAR(d.body->velocity.x, 10 / (1 + 2.0 / 60), 1e-4);

  Drop m;
  m.body->useGravity = false;
  m.body->mass = 4;
  // An impulse is divided by the mass and acts at once, without a step: 8 / 4 = 2. VelocityChange
  // below leaves the mass out.
  m.body->AddForce({8, 0, 0}, ForceMode::Impulse);
  EXPECT_FLOAT_EQ(m.body->velocity.x, 2);
  m.body->AddForce({0, 0, 2}, ForceMode::VelocityChange);
  EXPECT_FLOAT_EQ(m.body->velocity.z, 2);
  m.body->AddForce({0, 240, 0});  // a push for one step: 240 / 4 * dt
  m.w.Step();
  EXPECT_NEAR(m.body->velocity.y, 1.0, 1e-5);
  m.w.Step();
  EXPECT_NEAR(m.body->velocity.y, 1.0, 1e-5) << "a force lasts one step";
}

TEST(Rigidbody, FrozenRotationHoldsTheTurn) {
  Drop spin;
  spin.body->useGravity = false;
  spin.body->angularVelocity = {0, 90, 0};  // degrees per second
  spin.w.StepFrames(60);
  EXPECT_NEAR(Quaternion::Angle(spin.body->transform().rotation(), Quaternion::Euler(0, 90, 0)), 0, 0.05);

  Drop held;
  held.body->useGravity = false;
  held.body->angularVelocity = {0, 90, 0};
  held.body->freezeRotation = true;
  held.w.StepFrames(60);
  EXPECT_NEAR(Quaternion::Angle(held.body->transform().rotation(), Quaternion::identity()), 0, 1e-3);
}

TEST(Rigidbody, MovesInWorldSpaceUnderAParent) {
  World w;
  auto& parent = w.CreateObject("parent");
  // The parent's own down now points up in the world, so gravity applied in its frame would lift
  // the child above 0.
  parent.transform().set_eulerAngles({0, 0, 180});  // upside down
  auto& child = w.CreateObject("child", &parent);
  auto& body = child.AddComponent<Rigidbody>();
  w.StepFrames(30);
  EXPECT_LT(body.position().y, 0) << "gravity pulls down in the world, not in the parent's frame";
  w.Destroy(&child);
  // The count is read after one more step, so the body has to be gone by the end of that step.
  w.Step();
  EXPECT_EQ(w.physics().bodyCount(), 0u);
}

}  // namespace
}  // namespace ws
