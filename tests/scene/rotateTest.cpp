#include <gtest/gtest.h>

#include <cmath>

#include "platform/World.h"
#include "scene/Rotate.h"
#include "scene/rotate.h"

namespace ws::test {
namespace {

// The object's own axes, so a turn about a tilted object's axis shows as a turn about it.
Quaternion Tilted() { return Quaternion::Euler({0, 0, 90}); }

struct Spin {
  World w;
  GameObject& o = w.CreateObject("Wheel");
  rotate& r;
  Spin(const char* along, float speed) : r(o.AddComponent<rotate>()) {
    r.rotate_along = along;
    r.speed = speed;
    o.transform().set_rotation(Tilted());
  }
  // How far the object is from having turned `degrees` about its own `axis` since set-up.
  float Off(float degrees, Vector3 axis) const {
    return Quaternion::Angle(o.transform().rotation(), Tilted() * Quaternion::AngleAxis(degrees, axis));
  }
};

TEST(rotate, EachAxisTurnsAboutTheObjectsOwnAxisAtItsRate) {
  struct Case {
    const char* along;
    Vector3 axis;
    float degrees_in_60_frames;  // speed 10, one second at 60 frames a second
  } cases[] = {
      {"y", {0, 1, 0}, 600},   // per frame, not per second
      {"x", {1, 0, 0}, 10},
      {"z", {0, 0, 1}, 10},
      {"-z", {0, 0, 1}, -10},
      {"-x", {1, 0, 0}, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.along);
    Spin s(c.along, 10);
    s.w.StepFrames(60);
    EXPECT_NEAR(s.Off(std::fmod(c.degrees_in_60_frames, 360.0f), c.axis), 0.0f, 0.05f);
    EXPECT_TRUE(s.w.log().entries().empty());
  }
}

TEST(rotate, YTurnsTheSameWhateverTheFrameTimeAndTheOthersStopWhilePaused) {
  Spin y("y", 10);
  y.w.SetTimeScale(0);
  y.w.StepFrames(3);
  EXPECT_NEAR(y.Off(30, {0, 1, 0}), 0.0f, 0.05f);

  Spin x("x", 10);
  x.w.SetTimeScale(0);
  x.w.StepFrames(30);
  EXPECT_NEAR(x.Off(0, {1, 0, 0}), 0.0f, 0.01f);
}

TEST(rotate, AnUnknownAxisDoesNotTurnAndSaysSoEveryFrame) {
  for (const char* along : {"Y", "", "xy"}) {
    SCOPED_TRACE(along);
    Spin s(along, 10);
    s.w.StepFrames(3);
    EXPECT_NEAR(s.Off(0, {1, 0, 0}), 0.0f, 0.01f);
    ASSERT_EQ(s.w.log().entries().size(), 3u);
    EXPECT_EQ(s.w.log().entries()[0].text, "please! check your cordinate for rotating for Wheel");
  }
}

TEST(Rotate, SpinsAThousandDegreesASecondOfGameTimeAboutItsOwnZ) {
  World w;
  GameObject& o = w.CreateObject("Loading");
  o.AddComponent<Rotate>();
  w.StepFrames(6);  // 0.1 s: 100 degrees
  EXPECT_NEAR(Quaternion::Angle(o.transform().rotation(), Quaternion::AngleAxis(100, {0, 0, 1})), 0.0f, 0.05f);
  w.SetTimeScale(0);
  w.StepFrames(6);
  EXPECT_NEAR(Quaternion::Angle(o.transform().rotation(), Quaternion::AngleAxis(100, {0, 0, 1})), 0.0f, 0.05f);
}

}  // namespace
}  // namespace ws::test
