// The world's baked art as the window draws it: a texture's grain over the ground's own
// colour, and a mesh in its own outline (a drum seen from above is round); a missing mesh is a
// box and a missing texture a plain colour, each reported once with the file.
#include <algorithm>

#include "platform/Log.h"
#include "platform/physics/Camera.h"
#include "platform/render/ShapeRenderer.h"
#include "scenes/SceneLooks.h"
#include "WindowFixture.h"

namespace ws::test {
namespace {

class WindowArt : public WindowTest {
 protected:
  // A camera 4 m over the origin looking straight down.
  void LookDown() {
    GameObject& eye = world().CreateObject("Eye");
    eye.set_tag("MainCamera");
    eye.AddComponent<Camera>();
    eye.transform().set_position({0, 4, 0});
    eye.transform().set_localEulerAngles({90, 0, 0});
  }
  int Warnings(const std::string& part) {
    int n = 0;
    for (const LogEntry& e : world().log().entries())
      if (e.level == LogLevel::Warning && e.text.find(part) != std::string::npos) ++n;
    return n;
  }
  // Pixels of the middle darker than 80% of the middle's brightest: the texture's lines.
  int DarkLines(const Frame& f) {
    const ScreenRect mid{static_cast<float>(f.width) / 2 - 150, static_cast<float>(f.height) / 2 - 150, 300, 300};
    int brightest = 0;
    f.Count(mid, [&](std::array<int, 3> p) { return brightest = std::max(brightest, p[0] + p[1] + p[2]), false; });
    return f.Count(mid, [&](std::array<int, 3> p) { return p[0] + p[1] + p[2] < brightest * 8 / 10; });
  }
};

TEST_F(WindowArt, TexturedGroundShowsItsGrainInTheGroundsColour) {
  LookDown();
  const Color brown{0.6f, 0.45f, 0.3f, 1};
  GameObject& ground = scene_looks::ShapeObject(world(), "Ground", nullptr, Shape::Plane, {60, 1, 60}, brown);
  auto* look = ground.GetComponent<ShapeRenderer>();
  Frames(1);
  const int plain = DarkLines(Draw());
  look->texture = "wood";
  look->textureScale = 1;
  const Frame f = Draw();
  const int grained = DarkLines(f);
  EXPECT_LT(plain, 100) << "a plain ground has no lines";
  EXPECT_GT(grained, 2000) << "the planks' joints show";
  // Still the ground's colour: red over green over blue as in brown.
  const auto p = f.At(f.width / 2 + 3, f.height / 2 + 5);
  EXPECT_GT(p[0], p[1]);
  EXPECT_GT(p[1], p[2]);
  EXPECT_EQ(Warnings("wood.png"), 0);

  look->texture = "no_such_texture";
  Draw();
  const Frame missing = Draw();
  EXPECT_LT(DarkLines(missing), 100) << "a missing texture leaves the plain colour";
  EXPECT_EQ(Warnings("no_such_texture.png"), 1) << "reported once, naming the file";
}

TEST_F(WindowArt, AMeshIsDrawnInItsOwnOutlineAndAMissingOneAsABox) {
  LookDown();
  const Color sky_free{0.2f, 0.3f, 0.8f, 1};
  GameObject& drum = scene_looks::ShapeObject(world(), "Drum", nullptr, Shape::Mesh, {2, 1, 2}, sky_free);
  auto* look = drum.GetComponent<ShapeRenderer>();
  look->mesh = "barrel";
  Frames(1);
  Camera* cam = Camera::main(world());
  auto at = [&](const Frame& f, Vector3 p) {
    Vector3 s = cam->WorldToScreenPoint(p);
    return f.At(static_cast<int>(s.x * f.width / window().width()), static_cast<int>(s.y * f.height / window().height()));
  };
  auto blue = [](std::array<int, 3> p) { return p[2] > p[0] + 60; };
  const Frame round = Draw();
  EXPECT_TRUE(blue(at(round, {0, 0.5f, 0}))) << "the drum's lid in the middle";
  EXPECT_TRUE(blue(at(round, {0.9f, 0.5f, 0}))) << "its rim";
  EXPECT_FALSE(blue(at(round, {0.9f, 0.5f, 0.9f}))) << "the corner of its square is outside the round drum";
  look->mesh = "no_such_mesh";
  const Frame box = Draw();
  EXPECT_TRUE(blue(at(box, {0.9f, 0.5f, 0.9f}))) << "a missing mesh is drawn as its box";
  Draw();
  EXPECT_EQ(Warnings("no_such_mesh.mesh"), 1) << "reported once, naming the file";
}

}  // namespace
}  // namespace ws::test
