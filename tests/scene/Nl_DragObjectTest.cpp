/*
 * Drives a drag component through whole frames: simulated keys, mouse moves and pointer events are
 * set first, a step lets the component read them, and then the grab flag, the body's settings and
 * the crate's place are checked. Each test builds its own Grab, which starts with the pointer
 * already over the crate, so a test adds just the keys it needs.
 */
#include <gtest/gtest.h>

#include "platform/ExpectVector.h"
#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Rigidbody.h"
#include "scene/Nl_DragObject.h"

namespace ws::test {
namespace {

// A crate 10 units in front of the main camera, under the middle of the screen.
struct Grab {
  World w;
  // Members are built in the order they are declared, so the world must stay first and the crate
  // must come before its components.
  Camera& cam = [this]() -> Camera& {
    GameObject& c = w.CreateObject("Main Camera");
    c.set_tag("MainCamera");
    return c.AddComponent<Camera>();
  }();
  GameObject& crate = w.CreateObject("Crate");
  Rigidbody& body = crate.AddComponent<Rigidbody>();
  Nl_DragObject& drag = crate.AddComponent<Nl_DragObject>();
  Vector2 middle{w.app().screenWidth / 2.0f, w.app().screenHeight / 2.0f};
  Grab() {
    crate.transform().set_position({0, 0, 10});
    w.input().SetMousePosition(middle);
    w.Step();  // started: the body is taken
    SendPointerEvent(crate, PointerEvent::Enter, {});
  }
  void Frame() { w.Step(); }
};

TEST(Nl_DragObject, AltAndTheRightButtonGrabAtTheDistanceAndCarryTheBodyWithThePointer) {
  Grab g;
  g.body.velocity = {0, -3, 0};
  g.w.input().PressKey(KeyCode::LeftAlt);
  g.w.input().PressMouseButton(1);
  g.Frame();
  ASSERT_TRUE(g.drag.isTaken);
  EXPECT_NEAR(g.drag.distanceZ, 10, 0.1f);  // where the falling crate was caught
  EXPECT_FALSE(g.body.useGravity);
  EXPECT_TRUE(g.body.freezeRotation);
  ExpectNear(g.body.velocity, {}, "stopped");

  // The pointer moves right: the crate follows at the grab distance, held where it was caught.
  const Vector3 want = g.cam.ScreenToWorldPoint({g.middle.x + 100, g.middle.y, g.drag.distanceZ}) + g.drag.offset;
  g.w.input().SetMousePosition({g.middle.x + 100, g.middle.y});
  g.Frame();
  ExpectNear(g.crate.transform().position(), want, "carried", 1e-3f);

  // Alt stays down here: letting go of the button is enough to end the grab and give gravity and
  // rotation back.
  g.w.input().ReleaseMouseButton(1);
  g.Frame();
  EXPECT_FALSE(g.drag.isTaken);
  EXPECT_TRUE(g.body.useGravity);
  EXPECT_FALSE(g.body.freezeRotation);
}

// Each half leaves out one condition: the first has the button and the pointer but no Alt, the
// second has both keys but its Exit undoes the Enter sent by the set-up.
TEST(Nl_DragObject, NoGrabWithoutAltOrWithThePointerElsewhere) {
  Grab without_alt;
  without_alt.w.input().PressMouseButton(1);
  without_alt.Frame();
  EXPECT_FALSE(without_alt.drag.isTaken);

  Grab away;
  SendPointerEvent(away.crate, PointerEvent::Exit, {});
  away.w.input().PressKey(KeyCode::LeftAlt);
  away.w.input().PressMouseButton(1);
  away.Frame();
  EXPECT_FALSE(away.drag.isTaken);
}

TEST(Nl_DragObject, AltWithTheArrowsTurnsTheHeldObjectAboutTheWorldUp) {
  Grab g;
  g.w.input().PressKey(KeyCode::LeftAlt);
  g.w.input().PressMouseButton(1);
  g.Frame();
  g.w.input().SetAxis("Horizontal", 1);
  g.Frame();
  // The grab frame ran before the axis was set, so one frame turned the crate: 100 degrees a
  // second for 1/60 s is about 1.67.
  EXPECT_NEAR(g.crate.transform().eulerAngles().y, 100.0f / 60, 1e-3f);
}

}  // namespace
}  // namespace ws::test
