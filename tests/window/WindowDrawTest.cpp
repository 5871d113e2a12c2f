// What the window draws of the real scenes, read back from the frame.
#include <algorithm>

#include "level/GameManager.h"
#include "hud/MakeCrossHairRed.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/ui/DebugGui.h"
#include "platform/render/RenderSettings.h"
#include "platform/window/SceneRenderer.h"
#include "scenes/SceneLooks.h"
#include "scenes/LoadingPanel.h"
#include "scenes/FirstScene.h"
#include "scenes/MainMenuScene.h"
#include "WindowFixture.h"

namespace ws::test {
namespace {

using namespace main_menu_scene;

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Bright(std::array<int, 3> p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

// Every channel between the two colours' (a blend of them), give or take 3.
bool Between(std::array<int, 3> p, Color a, Color b) {
  const float x[3] = {a.r, a.g, a.b}, y[3] = {b.r, b.g, b.b};
  for (int k = 0; k < 3; ++k) {
    const float lo = std::min(x[k], y[k]) * 255 - 3, hi = std::max(x[k], y[k]) * 255 + 3;
    if (p[static_cast<size_t>(k)] < lo || p[static_cast<size_t>(k)] > hi) return false;
  }
  return true;
}

class WindowDraw : public WindowTest {
 protected:
  // The main menu's main panel, with the language asked on the first start answered.
  void OpenMainMenu() {
    world().LoadSceneNow("main_menu");
    Frames(1);
    if (Shown(kLanguagesPanel)) { ASSERT_TRUE(At(LanguageButton(1)).GetComponent<Button>()->Press()); }
    Frames(1);
    ASSERT_TRUE(Shown(kPlayButton));
  }
  // The Play button where a press lands on it, in colours the check can tell apart: a dark
  // flat plate (its picture taken off) with a white caption (the scene's own look may put it
  // anywhere).
  void ExposePlay() {
    GameObject& play = At(kPlayButton);
    play.GetComponent<Image>()->color = {0.1f, 0.2f, 0.5f, 1};
    play.GetComponent<Image>()->sprite = nullptr;
    play.FindChild("Text")->GetComponent<Text>()->color = {1, 1, 1, 1};
    play.FindChild("Text")->GetComponent<Text>()->fontSize = 24;
    if (!OnTop(play, Centre(RectOf(play)))) {
      auto* rt = play.GetComponent<RectTransform>();
      rt->anchorMin = rt->anchorMax = {0, 0};
      rt->pivot = {0, 0};
      rt->anchoredPosition = {20, 20};
      rt->sizeDelta = {220, 70};
    }
    ASSERT_TRUE(OnTop(play, Centre(RectOf(play)))) << "something covers the Play button";
  }
};

// The menu's camera shows only the shop's stand: no horizon may show through its panels as a
// band across the middle of the screen.
TEST_F(WindowDraw, TheMainMenuHasNoBandAcrossItsMiddle) {
  // The language asked on a first start leaves the sides of the screen clear.
  world().LoadSceneNow("main_menu");
  Frames(2);
  ASSERT_TRUE(Shown(kLanguagesPanel));
  Frame f = Draw();
  for (int x : {80, f.width - 80}) {
    int steepest = 0, at = 0;
    for (int y = f.height / 2 - 80; y < f.height / 2 + 80; ++y) {
      auto a = f.At(x, y), b = f.At(x, y + 1);
      int step = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
      if (step > steepest) steepest = step, at = y;
    }
    EXPECT_LE(steepest, 3) << "a step of " << steepest << " between rows " << at << " and " << at + 1 << " at x " << x;
  }
}

TEST_F(WindowDraw, ConsentDialogShowsBothButtonsAtTheirRects) {
  world().LoadSceneNow("first");
  Frames(2);
  ASSERT_TRUE(Shown("Canvas/ConsentDialog"));
  GameObject& yes = At("Canvas/ConsentDialog/Yes");
  GameObject& no = At("Canvas/ConsentDialog/No");
  const Color yes_colour{0.1f, 0.6f, 0.2f, 1}, no_colour{0.7f, 0.15f, 0.1f, 1};
  // Flat colours the check can count, in place of the buttons' pictures.
  yes.GetComponent<Image>()->color = yes_colour;
  no.GetComponent<Image>()->color = no_colour;
  yes.GetComponent<Image>()->sprite = no.GetComponent<Image>()->sprite = nullptr;
  if (Overlap(RectOf(yes), RectOf(no))) {  // the scene's look has not placed them yet
    yes.GetComponent<RectTransform>()->anchoredPosition = {-120, 0};
    no.GetComponent<RectTransform>()->anchoredPosition = {120, 0};
  }
  Frame f = Draw();
  for (auto [button, colour, other] : {std::tuple{&yes, yes_colour, no_colour}, std::tuple{&no, no_colour, yes_colour}}) {
    ScreenRect r = RectOf(*button);
    ASSERT_GT(r.width * r.height, 100) << button->name;
    float area = r.width * r.height;
    EXPECT_GT(static_cast<float>(f.CountNear(r, colour)), 0.4f * area) << button->name << " is not drawn at its rect";
    EXPECT_EQ(f.CountNear(r, other), 0) << button->name;
    // Just outside its rect (left of Yes, right of No) the button's colour is gone.
    ScreenRect beside = button == &yes ? ScreenRect{r.x - 12, r.y, 10, r.height} : ScreenRect{r.x + r.width + 2, r.y, 10, r.height};
    EXPECT_EQ(f.CountNear(beside, colour), 0) << button->name << " spills out of its rect";
  }
}

TEST_F(WindowDraw, PlayButtonCarriesItsCaption) {
  OpenMainMenu();
  ExposePlay();
  GameObject& play = At(kPlayButton);
  ScreenRect r = RectOf(play);
  Frame with = Draw();
  int plate = with.CountNear(r, {0.1f, 0.2f, 0.5f, 1});
  EXPECT_GT(static_cast<float>(plate), 0.4f * r.width * r.height);
  // The caption's pixels: bright ones inside the rect that go when its text goes.
  int ink = with.Count(r, Bright);
  play.FindChild("Text")->GetComponent<Text>()->text.clear();
  Frame without = Draw();
  EXPECT_GT(ink - without.Count(r, Bright), 30) << "no caption pixels inside the Play button";
  EXPECT_GT(without.CountNear(r, {0.1f, 0.2f, 0.5f, 1}), plate) << "the caption covered part of the plate";
}

TEST_F(WindowDraw, ClickOnPlayRunsThePlayBindingLikePress) {
  OpenMainMenu();
  ExposePlay();
  ASSERT_FALSE(Shown(kLevelSelection));
  Vector2 p = Centre(RectOf(At(kPlayButton)));
  PushMouse(SDL_MOUSEMOTION, p);
  PushMouse(SDL_MOUSEBUTTONDOWN, p);
  Frames(1);
  EXPECT_FALSE(Shown(kLevelSelection)) << "a press alone is not a click";
  EXPECT_EQ(world().input().GetMouseButton(0), false) << "a press on the UI is not a shot";
  ASSERT_EQ(world().input().touchCount(), 1) << "the held mouse button is a touch";
  EXPECT_EQ(world().input().GetTouch(0).fingerId, 0);
  PushMouse(SDL_MOUSEBUTTONUP, p);
  Frames(1);
  const bool clicked_selection = Shown(kLevelSelection), clicked_main = Shown(kMainPanel);
  EXPECT_TRUE(clicked_selection);

  // The console's press in a fresh menu ends in the same state.
  world().LoadSceneNow("main_menu");
  Frames(1);
  ASSERT_TRUE(Shown(kPlayButton));
  ASSERT_TRUE(At(kPlayButton).GetComponent<Button>()->Press());
  Frames(1);
  EXPECT_EQ(Shown(kLevelSelection), clicked_selection);
  EXPECT_EQ(Shown(kMainPanel), clicked_main);
}

TEST_F(WindowDraw, ReleaseAwayFromTheButtonIsNoClick) {
  OpenMainMenu();
  ExposePlay();
  ScreenRect r = RectOf(At(kPlayButton));
  PushMouse(SDL_MOUSEBUTTONDOWN, Centre(r));
  Frames(1);
  PushMouse(SDL_MOUSEBUTTONUP, {r.x + r.width + 200, r.y + r.height + 200});
  Frames(1);
  EXPECT_FALSE(Shown(kLevelSelection));
}

class WindowLevel : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    GameManager::level_no = 3;
    world().LoadSceneNow("1");
    Frames(2);
    ASSERT_TRUE(At("InGameGUI/StartPanel/StartButton").GetComponent<Button>()->Press());
    Frames(2);
    Camera* cam = Camera::main(world());
    ASSERT_NE(cam, nullptr);
  }
};

TEST_F(WindowLevel, SkyAboveTheHorizonGroundBelow) {
  Camera* cam = Camera::main(world());
  // Level ground: the camera looks straight ahead from eye height.
  cam->transform().set_localRotation(Quaternion::identity());
  const RenderSettings air = world().FindService<RenderSettings>() ? *world().FindService<RenderSettings>() : RenderSettings{};
  Color ground{};
  bool found = false;
  for (GameObject* root : world().Roots())
    if (auto* s = root ? root->GetComponentInChildren<ShapeRenderer>() : nullptr; s && s->shape == Shape::Plane) {
      ground = s->color;
      found = true;
      break;
    }
  ASSERT_TRUE(found) << "the level has no ground";
  Frame f = Draw();
  // Columns at the edges, where the HUD leaves the view open; most of them must agree.
  int sky = 0, earth = 0, columns = 0;
  for (int x : {8, 40, f.width - 40, f.width - 8}) {
    ++columns;
    if (Between(f.At(x, f.height * 9 / 10), air.horizon, air.zenith)) ++sky;
    auto below = f.At(x, f.height / 10);
    // Lit from above: the ground's own colour, a little darker, never the sky's.
    bool earthy = !Frame::Near(below, air.horizon, 20) && below[1] > 0 &&
                  std::abs(below[0] * ground.g - below[1] * ground.r) < 12 * 255 * std::max(ground.r, ground.g);
    if (earthy) ++earth;
  }
  EXPECT_GE(sky, columns - 1);
  EXPECT_GE(earth, columns - 1);
  // The dome: overhead is nearer the zenith's colour than just above the horizon.
  cam->transform().set_localRotation(Quaternion::Euler(-80, 0, 0));
  Frame up = Draw();
  auto blue = [](std::array<int, 3> p) { return p[2] - p[0]; };
  EXPECT_GT(blue(up.At(8, up.height - 8)), blue(f.At(8, f.height * 9 / 10)) + 15) << "no gradient up the sky";
}

// Far things fade into the horizon's colour: two boxes of one colour, near and far.
TEST_F(WindowTest, DistanceFogFadesFarShapesIntoTheHorizon) {
  RenderSettings air;
  air.fogStart = 20;
  air.fogEnd = 120;
  air.fogDensity = 0.8f;
  world().set_service(std::make_shared<RenderSettings>(air));
  GameObject& eye = world().CreateObject("Eye");
  eye.set_tag("MainCamera");
  eye.AddComponent<Camera>();
  eye.transform().set_position({0, 2, 0});
  scene_looks::ShapeObject(world(), "Ground", nullptr, Shape::Plane, {400, 1, 400}, {0.3f, 0.5f, 0.3f, 1});
  const Color red{0.8f, 0.1f, 0.1f, 1};
  scene_looks::ShapeObject(world(), "Near", nullptr, Shape::Box, {2, 2, 2}, red, {-1.5f, 2, 12});
  scene_looks::ShapeObject(world(), "Far", nullptr, Shape::Box, {30, 30, 30}, red, {25, 2, 200});
  Frames(1);
  Frame f = Draw();
  // The near box fills the left of the middle, the far one (as large on the screen) the right.
  auto at = [&](Vector3 p) {
    Camera* cam = Camera::main(world());
    Vector3 s = cam->WorldToScreenPoint(p);
    return f.At(static_cast<int>(s.x * f.width / window().width()), static_cast<int>(s.y * f.height / window().height()));
  };
  auto near = at({-1.5f, 2, 11}), far = at({25, 2, 185});
  EXPECT_GT(near[0], near[2] + 60) << "the near box is red";
  EXPECT_LT(std::abs(far[2] - static_cast<int>(air.horizon.b * 255)), std::abs(near[2] - static_cast<int>(air.horizon.b * 255)) - 60)
      << "the far box is much nearer the horizon's colour";
}

TEST_F(WindowLevel, CrosshairTurnsRedOverAnEnemyWithAutoShoot) {
  Camera* cam = Camera::main(world());
  cam->transform().set_localRotation(Quaternion::identity());
  // A soldier's stand-in straight ahead: tagged as the soldiers are, with a box to hit.
  GameObject& target = world().CreateObject("Target");
  target.set_tag("Flesh");
  target.transform().set_position(cam->transform().position() + cam->transform().forward() * 8);
  target.AddComponent<Collider>(ColliderShape::Box);
  auto& look = target.AddComponent<ShapeRenderer>();
  look.color = {0.2f, 0.2f, 0.2f, 1};
  GameObject* player = world().FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  auto* aim = player->GetComponent<MakeCrossHairRed>();
  ASSERT_NE(aim, nullptr);
  Image* cross = aim->_CrossHairImage.get();
  ASSERT_NE(cross, nullptr);
  ScreenRect r = RectOf(cross->gameObject());
  // Until the HUD has its own look, widgets drawn after the crosshair may sit on it: their
  // pictures are switched off here so that the crosshair shows.
  bool after = false;
  for (const UiNode& n : LayoutUi(world(), window().width(), window().height())) {
    if (n.object == &cross->gameObject()) after = true;
    else if (after && Overlap(n.rect, r))
      if (auto* img = n.object->GetComponent<Image>()) img->set_enabled(false);
  }

  aim->IsAutoShootAllowed = false;
  Frames(2);
  Frame off = Draw();
  const Color red{1, 0, 0, 1};
  EXPECT_EQ(off.CountNear(r, red, 30), 0);

  aim->IsAutoShootAllowed = true;
  Frames(2);
  ASSERT_EQ(cross->color, red) << "the aim check did not see the target";
  Frame on = Draw();
  // A hollow crosshair: its ring and ticks turn red, and most of its square still shows
  // what is behind it.
  const float red_share = static_cast<float>(on.CountNear(r, red, 30)) / (r.width * r.height);
  EXPECT_GT(red_share, 0.04f) << "the crosshair is not red";
  EXPECT_LT(red_share, 0.4f) << "the crosshair hides what is behind it";
}

// The Play button is drawn from its picture: a rounded plate lit at its top and darker at its
// foot, its corners showing the panel behind it, not a flat square of the button's colour.
TEST_F(WindowDraw, PlayButtonIsDrawnFromItsPicture) {
  OpenMainMenu();
  GameObject& play = At(kPlayButton);
  ASSERT_TRUE(OnTop(play, Centre(RectOf(play))));
  ScreenRect r = RectOf(play);
  Frame f = Draw();
  auto light = [&](int y) {
    int sum = 0;
    for (int x = static_cast<int>(r.x + r.width * 0.1f); x < static_cast<int>(r.x + r.width * 0.2f); ++x) {
      auto p = f.At(x, y);
      sum += p[0] + p[1] + p[2];
    }
    return sum;
  };
  const int top = light(static_cast<int>(r.y + r.height * 0.8f)), foot = light(static_cast<int>(r.y + r.height * 0.15f));
  EXPECT_GT(top, foot + foot / 5) << "no light along the top of the plate";
  const Color flat = scene_ui::kButtonColor;
  EXPECT_FALSE(Frame::Near(f.At(static_cast<int>(r.x) + 1, static_cast<int>(r.y) + 1), flat, 40)) << "square corners";
  EXPECT_GT(f.Count(r, [](std::array<int, 3> p) { return p[2] > p[0] + 60; }), static_cast<int>(0.5f * r.width * r.height))
      << "the plate is not blue";
}

// A press on a slider sets it from the pointer's place along it, and a drag follows; its
// change event runs each time.
TEST_F(WindowTest, MouseSetsAndDragsASlider) {
  GameObject& canvas = world().CreateObject("TestCanvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  GameObject& o = world().CreateObject("Slider", &canvas);
  o.AddComponent<RectTransform>().sizeDelta = {400, 40};
  Slider& slider = o.AddComponent<Slider>();
  slider.minValue = 10;
  slider.maxValue = 20;
  std::vector<float> heard;
  slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  Frames(1);
  ScreenRect r = RectOf(o);
  Vector2 at{r.x + r.width * 0.75f, r.y + r.height / 2};
  PushMouse(SDL_MOUSEBUTTONDOWN, at);
  Frames(1);
  EXPECT_NEAR(slider.value(), 17.5f, 0.05f);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(window().sdlWindow());
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = static_cast<int>(r.x + r.width * 0.25f);
  e.motion.y = window().height() - 1 - static_cast<int>(at.y);
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  Frames(1);
  EXPECT_NEAR(slider.value(), 12.5f, 0.05f);
  PushMouse(SDL_MOUSEBUTTONUP, at);
  Frames(1);
  EXPECT_NEAR(slider.value(), 12.5f, 0.05f) << "the release does not move it";
  ASSERT_EQ(heard.size(), 2u);
  // Drawn: the fill reaches a quarter of the track.
  Frame f = Draw();
  auto fill = [](std::array<int, 3> p) { return p[2] > 200 && p[0] < 120; };
  EXPECT_GT(f.Count({r.x, r.y, r.width * 0.2f, r.height}, fill), 100);
  EXPECT_EQ(f.Count({r.x + r.width * 0.35f, r.y, r.width * 0.6f, r.height}, fill), 0);
  // The knob is a light bead at the fill's end, round: the corners of its square are not lit.
  const int cx = static_cast<int>(r.x + r.width * 0.25f), cy = static_cast<int>(r.y + r.height / 2);
  auto lit = [](std::array<int, 3> p) { return p[0] > 170 && p[1] > 170 && p[2] > 170; };
  EXPECT_TRUE(lit(f.At(cx, cy))) << "no knob at the fill's end";
  const int corner = static_cast<int>(r.height * 0.45f);
  for (int dx : {-corner, corner})
    for (int dy : {-corner, corner}) EXPECT_FALSE(lit(f.At(cx + dx, cy + dy))) << "a square knob";
}

// A debug button recorded by the GUI pass is drawn by imgui at its rect (top-left pixels).
class DebugButtons : public Behaviour {
 public:
  void OnEnable() override {
    world().service<DebugGui>().Add(*this, [](DebugGui& gui) { gui.Button({40, 60, 200, 50}, "Spawn"); });
  }
  void OnDisable() override { world().service<DebugGui>().Remove(*this); }
};

TEST_F(WindowTest, DebugButtonsAreDrawnAtTheirRects) {
  GameObject& o = world().CreateObject("Debug");
  auto& buttons = o.AddComponent<DebugButtons>();
  Frames(1);
  ASSERT_EQ(world().service<DebugGui>().drawn().size(), 1u);
  Frame f = Draw();
  const Color background = SceneRenderer().emptyBackground;
  auto not_background = [&](std::array<int, 3> p) { return !Frame::Near(p, background, 4); };
  float top = static_cast<float>(f.height);
  ScreenRect inside{40 + 4, top - 60 - 50 + 4, 200 - 8, 50 - 8};
  EXPECT_GT(static_cast<float>(f.Count(inside, not_background)), 0.8f * inside.width * inside.height);
  EXPECT_EQ(f.Count({300, top - 60 - 50, 100, 50}, not_background), 0) << "drawn beside its rect";
  buttons.set_enabled(false);
  Frames(1);
  Frame gone = Draw();
  EXPECT_EQ(gone.Count(inside, not_background), 0);
}

// Labels arrive shaped and in display order; the window lays them out as they stand. The
// word "سلام" in display order is U+FEE1 U+FEFC U+FEB3: its final meem comes first, at the left.
TEST_F(WindowTest, ArabicLabelIsDrawnAsItStandsRightToLeft) {
  const std::string word = "\uFEE1\uFEFC\uFEB3";
  const std::string meem = "\uFEE1", seen = "\uFEB3";
  GameObject& canvas = world().CreateObject("TestCanvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>().sortingOrder = 1000;
  GameObject& back = world().CreateObject("Back", &canvas);
  auto& brt = back.AddComponent<RectTransform>();
  brt.anchorMin = {0, 0};
  brt.anchorMax = {1, 1};
  brt.sizeDelta = {0, 0};
  back.AddComponent<Image>().color = {0, 0, 0, 1};
  GameObject& label = world().CreateObject("Label", &canvas);
  label.AddComponent<RectTransform>().sizeDelta = {600, 200};
  Text& text = label.AddComponent<Text>();
  text.fontSize = 96;
  text.color = {1, 1, 1, 1};
  Frames(1);
  ScreenRect r = RectOf(label);

  // Ink columns of one rendering, as a mask.
  struct Ink {
    std::vector<std::vector<bool>> cols;  // per column of the rect, per row
    int first = -1, last = -1;
  };
  auto ink = [&](const std::string& s) {
    text.text = s;
    Frame f = Draw();
    Ink k;
    for (int x = 0; x < static_cast<int>(r.width); ++x) {
      std::vector<bool> col;
      bool any = false;
      for (int y = 0; y < static_cast<int>(r.height); ++y) {
        bool on = f.At(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y)[0] > 128;
        col.push_back(on);
        any |= on;
      }
      if (any && k.first < 0) k.first = x;
      if (any) k.last = x;
      k.cols.push_back(col);
    }
    return k;
  };
  // How far the glyph's ink differs from the word's ink at one end (0: the same).
  auto mismatch = [](const Ink& word_ink, const Ink& glyph, bool at_left) {
    int w = glyph.last - glyph.first + 1, differ = 0, total = 0;
    for (int i = 0; i < w; ++i) {
      int wc = at_left ? word_ink.first + i : word_ink.last - w + 1 + i;
      const auto& a = word_ink.cols[static_cast<size_t>(wc)];
      const auto& b = glyph.cols[static_cast<size_t>(glyph.first + i)];
      for (size_t y = 0; y < a.size(); ++y) {
        differ += a[y] != b[y];
        total += b[y];
      }
    }
    return total ? static_cast<float>(differ) / static_cast<float>(total) : 1.0f;
  };
  Ink whole = ink(word), m = ink(meem), s = ink(seen);
  ASSERT_GE(whole.first, 0) << "nothing drawn";
  ASSERT_GE(m.first, 0);
  ASSERT_GE(s.first, 0);
  // The meem at the left end and the seen at the right match far better than the reverse.
  float as_is = mismatch(whole, m, true) + mismatch(whole, s, false);
  float reversed = mismatch(whole, s, true) + mismatch(whole, m, false);
  EXPECT_LT(as_is, 0.5f);
  EXPECT_LT(as_is * 2, reversed);
}

// A white label on a black canvas of its own, over everything the scene draws.
Text& LoneLabel(World& world, Vector2 size, int font_size) {
  GameObject& canvas = world.CreateObject("TestCanvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>().sortingOrder = 1000;
  GameObject& back = world.CreateObject("Back", &canvas);
  scene_ui::Stretch(back.AddComponent<RectTransform>());
  back.AddComponent<Image>().color = {0, 0, 0, 1};
  GameObject& label = world.CreateObject("Label", &canvas);
  label.AddComponent<RectTransform>().sizeDelta = size;
  Text& text = label.AddComponent<Text>();
  text.fontSize = font_size;
  text.color = {1, 1, 1, 1};
  return text;
}

// The box around every lit pixel of the frame.
ScreenRect InkBox(const Frame& f) {
  int x0 = f.width, y0 = f.height, x1 = -1, y1 = -1;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (f.At(x, y)[0] > 128) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (x1 < 0) return {};
  return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)};
}

TEST_F(WindowTest, TextsStandWhereTheirAlignmentPutsThem) {
  Text& text = LoneLabel(world(), {600, 240}, 48);
  text.text = "Wave";
  Frames(1);
  const ScreenRect r = RectOf(text.gameObject());
  struct Case {
    TextAlign align;
    TextVerticalAlign valign;
  };
  for (Case c : {Case{TextAlign::Left, TextVerticalAlign::Top}, Case{TextAlign::Right, TextVerticalAlign::Bottom},
                 Case{TextAlign::Centre, TextVerticalAlign::Middle}}) {
    text.align = c.align;
    text.valign = c.valign;
    const ScreenRect ink = InkBox(Draw());
    SCOPED_TRACE(testing::Message() << "align " << static_cast<int>(c.align) << " valign " << static_cast<int>(c.valign));
    ASSERT_GT(ink.width, 60) << "nothing drawn";
    const float left = ink.x - r.x, right = r.x + r.width - (ink.x + ink.width);
    const float bottom = ink.y - r.y, top = r.y + r.height - (ink.y + ink.height);
    // The font's own side bearing and line gap keep the ink a few pixels in from the edge.
    if (c.align == TextAlign::Left) {
      EXPECT_LT(left, 10);
    }
    if (c.align == TextAlign::Right) {
      EXPECT_LT(right, 10);
    }
    if (c.align == TextAlign::Centre) {
      EXPECT_NEAR(left, right, 6);
    }
    if (c.valign == TextVerticalAlign::Top) {
      EXPECT_LT(top, 16);
    }
    if (c.valign == TextVerticalAlign::Bottom) {
      EXPECT_LT(bottom, 20);
    }
    if (c.valign == TextVerticalAlign::Middle) {
      EXPECT_NEAR(top, bottom, 14);
    }
    EXPECT_GT(std::max({left, right, top, bottom}), 150) << "away from the other side";
  }
}

TEST_F(WindowTest, AWrappedTextBreaksAtItsRectAndAnUnwrappedOneStaysOnOneLine) {
  Text& text = LoneLabel(world(), {220, 300}, 32);
  text.text = "one two three four five";
  Frames(1);
  const ScreenRect r = RectOf(text.gameObject());
  const ScreenRect wrapped = InkBox(Draw());
  EXPECT_LE(wrapped.width, r.width);
  EXPECT_GT(wrapped.height, 32 * 2) << "three lines or more";
  text.wrap = false;
  const ScreenRect line = InkBox(Draw());
  EXPECT_GT(line.width, r.width) << "one line, wider than the rect";
  EXPECT_LT(line.height, 40);
  // The lines of a wrapped text line up by its alignment: left-aligned they start together
  // at the left edge, right-aligned they end together at the right one.
  text.wrap = true;
  auto line_ends = [&](TextAlign align) {
    text.align = align;
    const Frame f = Draw();
    std::vector<std::pair<int, int>> ends;  // first and last lit column of each line
    bool in_line = false;
    for (int y = static_cast<int>(r.y + r.height) - 1; y >= static_cast<int>(r.y); --y) {
      int first = -1, last = -1;
      for (int x = 0; x < f.width; ++x)
        if (f.At(x, y)[0] > 128) (first < 0 ? first : last) = x, last = x;
      if (first < 0) {
        in_line = false;
        continue;
      }
      if (!in_line) ends.emplace_back(first, last);
      in_line = true;
      ends.back().first = std::min(ends.back().first, first);
      ends.back().second = std::max(ends.back().second, last);
    }
    return ends;
  };
  const auto left = line_ends(TextAlign::Left), right = line_ends(TextAlign::Right);
  ASSERT_GE(left.size(), 3u);
  ASSERT_EQ(left.size(), right.size());
  auto spread = [](const std::vector<std::pair<int, int>>& ends, bool at_left) {
    int lo = 1 << 20, hi = -1;
    for (auto [a, b] : ends) lo = std::min(lo, at_left ? a : b), hi = std::max(hi, at_left ? a : b);
    return hi - lo;
  };
  EXPECT_LT(spread(left, true), 14) << "lines start together";
  EXPECT_GT(spread(left, false), 20) << "and end where their words do";
  EXPECT_LT(spread(right, false), 14) << "lines end together (give or take a glyph's side bearing)";
  EXPECT_GT(spread(right, true), 20);
}

// A canvas of its own order holding one full-screen flat colour, under `parent` when given.
GameObject& ColourCanvas(World& world, const char* name, int order, Color colour, GameObject* parent = nullptr) {
  GameObject& canvas = world.CreateObject(name, parent);
  scene_ui::Stretch(canvas.AddComponent<RectTransform>());
  canvas.AddComponent<Canvas>().sortingOrder = order;
  GameObject& fill = world.CreateObject("Fill", &canvas);
  scene_ui::Stretch(fill.AddComponent<RectTransform>());
  Image& img = fill.AddComponent<Image>();
  img.color = colour;
  img.flat = true;
  return canvas;
}

TEST_F(WindowTest, ANestedCanvasThatOverridesSortingDrawsByItsOwnOrder) {
  const Color red{0.9f, 0.1f, 0.1f, 1}, blue{0.1f, 0.1f, 0.9f, 1}, grey{0.5f, 0.5f, 0.5f, 1};
  GameObject& low = ColourCanvas(world(), "Low", 0, grey);
  ColourCanvas(world(), "Middle", 5, blue);
  Canvas& inner = *ColourCanvas(world(), "Inner", 10, red, &low).GetComponent<Canvas>();
  struct Case {
    bool override_sorting;
    int order;
    Color on_top;
  };
  for (Case c : {Case{true, 10, red}, Case{false, 10, blue}, Case{true, 3, blue}}) {
    inner.overrideSorting = c.override_sorting;
    inner.sortingOrder = c.order;
    const Frame f = Draw();
    EXPECT_TRUE(Frame::Near(f.At(f.width / 2, f.height / 2), c.on_top, 6))
        << "override " << c.override_sorting << " order " << c.order;
  }
}

TEST_F(WindowTest, AWorldSpaceCanvasIsDrawnAtItsPlaceInTheWorld) {
  GameObject& eye = world().CreateObject("Eye");
  eye.set_tag("MainCamera");
  Camera& cam = eye.AddComponent<Camera>();
  const Color green{0.1f, 0.8f, 0.2f, 1};
  GameObject& sign = ColourCanvas(world(), "Sign", 0, green);
  sign.GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  auto& rt = *sign.GetComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
  rt.sizeDelta = {100, 50};
  sign.transform().set_localScale({0.02f, 0.02f, 0.02f});  // 2 x 1 world units
  Frames(1);
  for (Vector3 at : {Vector3{3, 1, 10}, Vector3{-4, -1, 14}}) {
    sign.transform().set_position(at);
    const Frame f = Draw();
    auto pixel = [&](Vector3 p) {
      const Vector3 s = cam.WorldToScreenPoint(p);
      return f.At(static_cast<int>(s.x * f.width / window().width()), static_cast<int>(s.y * f.height / window().height()));
    };
    SCOPED_TRACE(testing::Message() << "sign at " << at.x << ", " << at.y << ", " << at.z);
    EXPECT_TRUE(Frame::Near(pixel(at), green, 6)) << "its middle";
    EXPECT_TRUE(Frame::Near(pixel(at + Vector3{0.9f, 0.4f, 0}), green, 6)) << "inside its corner";
    EXPECT_FALSE(Frame::Near(pixel(at + Vector3{1.2f, 0, 0}), green, 6)) << "past its right edge";
    EXPECT_FALSE(Frame::Near(pixel(at + Vector3{0, 0.7f, 0}), green, 6)) << "above its top";
    EXPECT_FALSE(Frame::Near(f.At(f.width / 2, f.height / 2), green, 6)) << "not over the whole screen";
  }
  sign.transform().set_position({0, 0, -5});  // behind the camera
  const Frame behind = Draw();
  EXPECT_EQ(behind.CountNear({0, 0, static_cast<float>(behind.width), static_cast<float>(behind.height)}, green), 0);
}

}  // namespace
}  // namespace ws::test
