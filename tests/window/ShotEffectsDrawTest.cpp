// The shot and hurt effects as the window draws them: the tracer shines in its own colour
// over the sky, and a blow reddens the screen's corners; both are gone a few frames later.
#include "level/GameManager.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/ShotFeedback.h"
#include "platform/kit/WeaponSwitcher.h"
#include "platform/physics/Camera.h"
#include "platform/render/OnScreen.h"
#include "platform/render/ShapeRenderer.h"
#include "WindowFixture.h"

namespace ws::test {
namespace {

class WindowEffects : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    MarkOnScreen(world());
    GameManager::level_no = 3;
    world().LoadSceneNow("1");
    Frames(2);
    ASSERT_TRUE(At("InGameGUI/StartPanel/StartButton").GetComponent<Button>()->Press());
    Frames(2);
    ASSERT_NE(Camera::main(world()), nullptr);
  }
};

// The tracer's light yellow at its full strength (unlit), never the sky's blue nor the ground's brown.
bool Tracer(std::array<int, 3> p) { return p[0] > 236 && p[1] > 220 && p[2] < 200 && p[2] > 110; }

TEST_F(WindowEffects, AShotIntoTheSkyDrawsABrightTracerThatFades) {
  Camera* cam = Camera::main(world());
  cam->transform().set_localEulerAngles({-25, 0, 0});  // up into the open sky: the shot meets nothing
  auto* guns = cam->GetComponent<WeaponSwitcher>();
  ASSERT_NE(guns, nullptr);
  ASSERT_NE(cam->GetComponent<ShotFeedback>(), nullptr);
  // Between the gun's muzzle (low right) and the middle of the screen, clear of the HUD.
  const ScreenRect between{660, 230, 130, 110};
  Frames(1);
  EXPECT_EQ(Draw().Count(between, Tracer), 0);
  guns->Fire();
  Frames(1);
  const Frame shot = Draw();
  EXPECT_GT(shot.Count(between, Tracer), 40) << "no tracer between the muzzle and the crosshair";
  Frames(cam->GetComponent<ShotFeedback>()->tracerFrames);
  EXPECT_EQ(Draw().Count(between, Tracer), 0) << "the tracer is gone";
}

TEST_F(WindowEffects, ABlowReddensTheCornersOfTheScreen) {
  Camera* cam = Camera::main(world());
  cam->transform().set_localEulerAngles({-25, 0, 0});  // sky in the top corners
  auto* player = world().FindWithTag("Player")->GetComponent<FPSPlayer>();
  const int w = window().width(), h = window().height();
  // Pixels of the top corners and of the middle that turned redder since `before`.
  auto reddened = [&](const Frame& before, const Frame& after, int x0, int y0) {
    int n = 0;
    for (int y = y0; y < y0 + 12; ++y)
      for (int x = x0; x < x0 + 12; ++x) {
        auto a = before.At(x, y), b = after.At(x, y);
        if (b[0] - a[0] > 25 && a[2] - b[2] > 25) ++n;
      }
    return n;
  };
  Frames(1);
  const Frame calm = Draw();
  player->ApplyDamage(5);
  Frames(1);
  const Frame hurt = Draw();
  EXPECT_GT(reddened(calm, hurt, 0, h - 12), 100) << "the top left corner is not red after a blow";
  EXPECT_GT(reddened(calm, hurt, w - 12, h - 12), 100) << "the top right corner is not red after a blow";
  EXPECT_EQ(reddened(calm, hurt, w / 2 + 80, h / 2 + 80), 0) << "the middle of the view stays clear";
  // The red over the screen lets presses through: the fire button and the stick still take them.
  for (const char* control : {"InGameGUI/GamePlayCanvas/FireButton", "InGameGUI/GamePlayCanvas/JoyStick"}) {
    GameObject& c = At(control);
    EXPECT_TRUE(OnTop(c, Centre(RectOf(c)))) << control << " is covered during the flash";
  }
  Frames(40);
  const Frame later = Draw();
  EXPECT_EQ(reddened(calm, later, 0, h - 12), 0) << "the red fades";
}

// A see-through shape made before a solid one behind it still lets the solid one show: the
// see-through ones are drawn last, and a glowing one keeps its own colour unlit.
TEST_F(WindowEffects, SeeThroughShapesBlendOverWhatIsBehindThem) {
  Camera* cam = Camera::main(world());
  cam->transform().set_localEulerAngles({-25, 0, 0});
  const Transform& eye = cam->transform();
  auto shape = [&](const char* name, float distance, Vector3 size, Color color, bool glow) {
    GameObject& o = world().CreateObject(name);
    o.transform().set_position(eye.position() + eye.forward() * distance);
    o.transform().set_rotation(eye.rotation());
    auto& r = o.AddComponent<ShapeRenderer>();
    r.size = size;
    r.color = color;
    r.glow = glow;
    return &r;
  };
  // Made first, nearer the eye: a half see-through white pane; behind it a solid blue board.
  shape("Pane", 3, {1.2f, 1.2f, 0.02f}, {1, 1, 1, 0.5f}, true);
  shape("Board", 6, {6, 6, 0.2f}, {0, 0, 1, 1}, true);
  Frames(1);
  const Frame f = Draw();
  // Beside the crosshair, inside the pane: its back and front face each lay half white over
  // the board's blue, three quarters white in all (over the sky instead it would be paler).
  const auto p = f.At(f.width / 2 + 60, f.height / 2 + 60);
  EXPECT_NEAR(p[0], 191, 12) << "the pane is not blended over the board";
  EXPECT_NEAR(p[1], 191, 12);
  EXPECT_NEAR(p[2], 255, 6) << "the board does not show through the pane";
}

}  // namespace
}  // namespace ws::test
