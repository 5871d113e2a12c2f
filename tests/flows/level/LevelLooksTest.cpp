// The shapes a window draws of the level: the map's ground and cover, the soldiers, the guns.
#include <gtest/gtest.h>

#include <functional>

#include "level/EnemyWaveSystem.h"
#include "level/GameManager.h"
#include "level/LevelContent.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ShapeRenderer.h"
#include "scenes/Scenes.h"

namespace ws::test {
namespace {

TEST(LevelLooks, TheMapIsBuiltAsShapesAndCoverStopsShots) {
  World world;
  RegisterScenes(world);
  GameManager::level_no = 1;
  world.LoadSceneNow("1");
  world.Step();
  const LevelContent content = LoadLevelContent();
  const LevelData* level = content.Level(1);
  ASSERT_NE(level, nullptr);
  ASSERT_FALSE(level->cover.empty());

  GameObject* ground = world.Find("Map/Ground");
  ASSERT_NE(ground, nullptr);
  auto* plane = ground->GetComponent<ShapeRenderer>();
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->shape, Shape::Plane);
  EXPECT_EQ(plane->size.x, level->ground.width);
  EXPECT_EQ(plane->color, level->ground.color);

  GameObject* cover = world.Find("Map/Cover");
  ASSERT_NE(cover, nullptr);
  ASSERT_EQ(cover->childCount(), level->cover.size());
  const BoxData& b = level->cover[0];
  GameObject* box = world.Find("Map/Cover/Cover0");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->transform().position(), b.center);
  EXPECT_EQ(box->GetComponent<ShapeRenderer>()->size, b.size);

  // A shot across the box at its own height stops at it; one from above reaches the ground.
  const Vector3 from = b.center + Vector3{0, 0, -3};
  RaycastHit hit;
  ASSERT_TRUE(world.physics().Raycast(Ray{from, Vector3{0, 0, 1}}, hit, 3));
  EXPECT_EQ(hit.gameObject(), box);
  ASSERT_TRUE(world.physics().Raycast(Ray{Vector3{b.center.x + 20, 5, b.center.z},
                                          Vector3{0, -1, 0}},
                                      hit, 100));
  EXPECT_EQ(hit.gameObject(), ground);
  EXPECT_NEAR(hit.point.y, 0, 1e-4) << "the ground's top is at height 0";

  // Soldiers of the waves stand as jointed figures from their feet to the top of their hit
  // box, none of whose parts catches a bullet; each gun has a model.
  auto* waves = world.FindObjectOfType<EnemyWaveSystem>();
  ASSERT_NE(waves, nullptr);
  GameObject& soldier = world.Instantiate(waves->EnemyToSpawn, {3, 0, 3});
  GameObject* figure = soldier.FindChild("Figure");
  ASSERT_NE(figure, nullptr);
  float low = 1e9f, high = -1e9f;
  int parts = 0;
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (auto* shape = o.GetComponent<ShapeRenderer>(); shape && o.activeSelf()) {
      ++parts;
      const float y = o.transform().position().y, half = shape->size.y / 2;
      low = std::min(low, y - half);
      high = std::max(high, y + half);
    }
    EXPECT_EQ(o.GetComponent<Collider>(), nullptr) << o.name << " would catch shots";
    for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
  };
  walk(*figure);
  EXPECT_GE(parts, 8) << "head, torso, two arms, two legs, a gun and more";
  EXPECT_NEAR(low, 0, 0.03f) << "the feet on the ground";
  EXPECT_NEAR(high, 1.8f, 0.03f) << "the head at the hit box's top";
  for (const char* joint : {"LegL", "LegR", "ArmL", "ArmR"}) EXPECT_NE(figure->FindChild(joint), nullptr) << joint;
  GameObject* pistol = world.Find("Player/FirstPersonRig/Main Camera/Weapons/pistol/Model");
  ASSERT_NE(pistol, nullptr);
  EXPECT_NE(pistol->GetComponent<ShapeRenderer>(), nullptr);
}

}  // namespace
}  // namespace ws::test
