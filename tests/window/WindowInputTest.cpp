// Keys and the mouse through SDL's event queue into the level.
#include "hud/radial_slider_zoom.h"
#include "level/GameManager.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponZoom.h"
#include "platform/kit/WeaponSwitcher.h"
#include "platform/physics/Camera.h"
#include "WindowFixture.h"

namespace ws::test {
namespace {

class WindowKeys : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    GameManager::level_no = 3;
    world().LoadSceneNow("1");
    Frames(2);
    // Past the start panel, as its Start button does.
    ASSERT_TRUE(At("InGameGUI/StartPanel/StartButton").GetComponent<Button>()->Press());
    Frames(2);
    player_ = world().FindWithTag("Player");
    ASSERT_NE(player_, nullptr);
  }
  GameObject* player_ = nullptr;
};

TEST_F(WindowKeys, WasdWalksThePlayerAlongItsOwnAxes) {
  struct Case {
    SDL_Scancode key;
    float forward, right;  // the expected direction of travel
  };
  for (Case c : {Case{SDL_SCANCODE_W, 1, 0}, Case{SDL_SCANCODE_S, -1, 0}, Case{SDL_SCANCODE_A, 0, -1},
                 Case{SDL_SCANCODE_D, 0, 1}, Case{SDL_SCANCODE_UP, 1, 0}}) {
    Transform& t = player_->transform();
    Vector3 start = t.position();
    Vector3 f = t.forward();
    Vector3 fwd = Vector3{f.x, 0, f.z}.normalized(), right{fwd.z, 0, -fwd.x};
    PushKey(SDL_KEYDOWN, c.key);
    Frames(30);
    Vector3 moved = t.position() - start;
    EXPECT_GT(Vector3::Dot(moved, fwd) * c.forward + Vector3::Dot(moved, right) * c.right, 1.0f)
        << SDL_GetScancodeName(c.key);
    EXPECT_NEAR(Vector3::Dot(moved, fwd) * c.right + Vector3::Dot(moved, right) * c.forward, 0, 0.05f)
        << SDL_GetScancodeName(c.key) << " drifts sideways";
    PushKey(SDL_KEYUP, c.key);
    Frames(1);
    Vector3 stopped = t.position();
    Frames(10);
    EXPECT_EQ(t.position(), stopped) << SDL_GetScancodeName(c.key) << " still walks after the key is up";
  }
}

TEST_F(WindowKeys, LeftButtonOffTheUiFiresAndRightDragLooksAround) {
  auto* guns = player_->GetComponentInChildren<WeaponSwitcher>();
  ASSERT_NE(guns, nullptr);
  Weapon* gun = guns->CurrentWeapon();
  ASSERT_NE(gun, nullptr);
  // A point no widget covers: the sky above the middle, if the HUD leaves it free.
  Vector2 open{static_cast<float>(window().width()) * 0.5f, static_cast<float>(window().height()) * 0.75f};
  if (UiPointer::HitTest(LayoutUi(world(), window().width(), window().height()), open))
    GTEST_SKIP() << "the HUD covers the test point";
  long before = gun->shotsFired;
  PushMouse(SDL_MOUSEBUTTONDOWN, open);
  Frames(60);
  PushMouse(SDL_MOUSEBUTTONUP, open);
  Frames(1);
  EXPECT_GT(gun->shotsFired, before + 1) << "holding the left button fires at the gun's rate";
  long after = gun->shotsFired;
  Frames(30);
  EXPECT_EQ(gun->shotsFired, after);

  // Dragging with the right button held turns the body.
  float yaw = player_->transform().eulerAngles().y;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(window().sdlWindow());
  e.motion.state = SDL_BUTTON_RMASK;
  e.motion.x = 700;
  e.motion.y = 300;
  e.motion.xrel = 100;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  Frames(1);
  float turned = player_->transform().eulerAngles().y - yaw;
  if (turned < -180) turned += 360;
  EXPECT_NEAR(turned, 100 * 0.15f, 0.5f);
}

// What an input tool sends: a button or key down and up again before the next frame. The
// click fires one shot, the tap of W takes one step forward.
// A finger put on the zoom arc, where its knob sits, and drawn down zooms the gun in as far as it
// was drawn; the player stands while it is down and walks again once it lifts.
TEST_F(WindowKeys, AFingerDrawnDownTheZoomArcZoomsTheGunIn) {
  At("InGameGUI/GamePlayCanvas/ZoomButton").SetActive(true);  // the first level's tutorial hides it
  Frames(1);
  GameObject& arc = At("InGameGUI/GamePlayCanvas/ZoomButton/ZoomSlider");
  ScreenRect r;
  ASSERT_TRUE(FindUiRect(world(), arc, window().width(), window().height(), r));
  auto* slider = arc.GetComponent<radial_slider_zoom>();
  GameObject* guns = world().FindWithTag("gun");
  ASSERT_TRUE(slider && guns && guns->GetComponent<WeaponZoom>());
  const Vector2 p = Centre(r);
  PushFinger(SDL_FINGERDOWN, 3, p);
  Frames(1);
  for (int i = 1; i <= 4; ++i) {
    PushFinger(SDL_FINGERMOTION, 3, {p.x, p.y - static_cast<float>(i) * p.y / 8});
    Frames(1);
  }
  EXPECT_NEAR(slider->_value, 50, 1) << "drawn down half its height above the screen's foot";
  EXPECT_NEAR(guns->GetComponent<WeaponZoom>()->zoom, 50, 1);
  EXPECT_GE(slider->slider_finger_id, 0);
  PushFinger(SDL_FINGERUP, 3, {p.x, p.y / 2});
  Frames(1);
  EXPECT_EQ(slider->slider_finger_id, -1);
  EXPECT_NEAR(slider->_value, 50, 1) << "the zoom stays where the finger left it";
}

TEST_F(WindowKeys, AClickOrAKeyTapBetweenTwoFramesIsNotLost) {
  Weapon* gun = player_->GetComponentInChildren<WeaponSwitcher>()->CurrentWeapon();
  ASSERT_NE(gun, nullptr);
  Vector2 open{static_cast<float>(window().width()) * 0.5f, static_cast<float>(window().height()) * 0.75f};
  if (UiPointer::HitTest(LayoutUi(world(), window().width(), window().height()), open))
    GTEST_SKIP() << "the HUD covers the test point";
  const long before = gun->shotsFired;
  PushMouse(SDL_MOUSEBUTTONDOWN, open);
  PushMouse(SDL_MOUSEBUTTONUP, open);
  Frames(1);
  EXPECT_EQ(gun->shotsFired, before + 1) << "the click fired once";
  EXPECT_TRUE(world().input().GetMouseButtonUp(0)) << "its release shows in the next frame";
  Frames(30);
  EXPECT_EQ(gun->shotsFired, before + 1) << "and the button does not stick";

  Transform& t = player_->transform();
  const Vector3 start = t.position();
  const Vector3 f = t.forward();
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
  PushKey(SDL_KEYUP, SDL_SCANCODE_W);
  Frames(1);
  const float step = Vector3::Dot(t.position() - start, Vector3{f.x, 0, f.z}.normalized());
  EXPECT_GT(step, 0.0f) << "the tap walked the player forward for its frame";
  Frames(10);
  EXPECT_NEAR(Vector3::Dot(t.position() - start, Vector3{f.x, 0, f.z}.normalized()), step, 0.05f)
      << "and no further";
}

}  // namespace
}  // namespace ws::test

namespace ws::test {
namespace {

// Fingers arrive as touches with their own ids (the lowest free one first), at their place
// in pixels from the bottom left, and leave when lifted.
TEST_F(WindowTest, FingersBecomeTouchesWithTheirOwnIds) {
  auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    PushFinger(type, id, {x * static_cast<float>(window().width()), (1 - y) * static_cast<float>(window().height())});
  };
  const Input& in = world().input();
  finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
  finger(SDL_FINGERDOWN, 91, 0.75f, 0.5f);
  window().PumpEvents(world());
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).fingerId, 0);
  EXPECT_EQ(in.GetTouch(1).fingerId, 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_NEAR(in.GetTouch(0).position.x, 0.25f * static_cast<float>(window().width()), 1);
  EXPECT_NEAR(in.GetTouch(0).position.y, 0.75f * static_cast<float>(window().height()), 1);  // from the bottom
  world().Step();
  finger(SDL_FINGERMOTION, 91, 0.8f, 0.5f);
  finger(SDL_FINGERUP, 77, 0.25f, 0.25f);
  window().PumpEvents(world());
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Moved);
  world().Step();
  // A new finger takes the freed id 0.
  finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
  window().PumpEvents(world());
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(1).fingerId, 0);
}

}  // namespace
}  // namespace ws::test
