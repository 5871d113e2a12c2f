// The shapes a window draws of the level: the map's ground and cover, the soldiers, the guns.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "level/EnemyWaveSystem.h"
#include "level/GameManager.h"
#include "level/LevelContent.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/kit/GunLook.h"
#include "platform/render/OnScreen.h"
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

// Each map dresses its cover in kinds of its own and its ground in its own texture; the
// colliders stay the boxes of the level's table.
TEST(LevelLooks, EachMapHasItsOwnGroundAndKindsOfCover) {
  const LevelContent content = LoadLevelContent();
  std::map<std::string, std::set<std::string>> kinds;
  std::set<std::string> grounds;
  for (int level : {1, 2, 3}) {
    World world;
    RegisterScenes(world);
    GameManager::level_no = level;
    world.LoadSceneNow("1");
    world.Step();
    const LevelData* data = content.Level(level);
    ASSERT_NE(data, nullptr);
    grounds.insert(world.Find("Map/Ground")->GetComponent<ShapeRenderer>()->texture);
    GameObject* cover = world.Find("Map/Cover");
    ASSERT_EQ(cover->childCount(), data->cover.size());
    for (size_t i = 0; i < cover->childCount(); ++i) {
      GameObject& box = *cover->child(i);
      auto* look = box.GetComponent<ShapeRenderer>();
      EXPECT_FALSE(look->texture.empty()) << box.name;
      kinds[data->map].insert(look->mesh.empty() ? look->texture : look->mesh);
      auto* collider = box.GetComponent<Collider>();
      ASSERT_NE(collider, nullptr);
      EXPECT_EQ(collider->size, data->cover[i].size) << box.name;
      EXPECT_EQ(look->size, data->cover[i].size) << box.name;
    }
  }
  EXPECT_EQ(grounds.size(), 3u);
  ASSERT_EQ(kinds.size(), 3u);
  for (auto& [map, seen] : kinds) EXPECT_GE(seen.size(), 2u) << map;
  EXPECT_NE(kinds["yard"], kinds["streets"]);
  EXPECT_NE(kinds["streets"], kinds["depot"]);
  EXPECT_NE(kinds["yard"], kinds["depot"]);
}

// Soldiers of different waves wear different uniforms; the same place in the same wave the
// same one, run after run.
TEST(LevelLooks, UniformsGoByWaveAndAreTheSameEveryRun) {
  auto torso_of_wave = [](int wave) {
    World world;
    MarkOnScreen(world);
    RegisterScenes(world);
    GameManager::level_no = 1;
    world.LoadSceneNow("1");
    world.Step();
    auto* waves = world.FindObjectOfType<EnemyWaveSystem>();
    waves->EnemySpawned.clear();
    waves->WaveSpawned = wave;
    GameObject& soldier = world.Instantiate(waves->EnemyToSpawn, {3, 0, 3});
    world.Step();
    return soldier.FindChild("Figure")->FindChild("Torso")->GetComponent<ShapeRenderer>()->color;
  };
  const Color first = torso_of_wave(0), second = torso_of_wave(1);
  EXPECT_NE(first, second);
  EXPECT_EQ(torso_of_wave(1), second);
}

// Each of the player's guns is its own mesh and kicks its own way: the shotgun hardest.
TEST(LevelLooks, EveryGunHasItsOwnMeshAndKick) {
  World world;
  RegisterScenes(world);
  GameManager::level_no = 1;
  world.LoadSceneNow("1");
  world.Step();
  GameObject* guns = world.Find("Player/FirstPersonRig/Main Camera/Weapons");
  ASSERT_NE(guns, nullptr);
  std::set<std::string> meshes;
  std::map<std::string, float> kicks;
  for (size_t i = 0; i < guns->childCount(); ++i) {
    GameObject& gun = *guns->child(i);
    GameObject* model = gun.FindChild("Model");
    if (!model) continue;  // the holder's muzzle flash
    auto* shape = model->GetComponent<ShapeRenderer>();
    EXPECT_EQ(shape->shape, Shape::Mesh) << gun.name;
    meshes.insert(shape->mesh);
    ASSERT_NE(gun.GetComponent<GunLook>(), nullptr) << gun.name;
    kicks[gun.name] = gun.GetComponent<GunLook>()->recoilPitch;
  }
  EXPECT_EQ(meshes.size(), kicks.size());
  EXPECT_GE(meshes.size(), 6u);
  for (auto& [name, pitch] : kicks)
    if (name != "shotgun") {
      EXPECT_LT(pitch, kicks["shotgun"]) << name;
    }
  EXPECT_LT(kicks["minigun"], kicks["rifle"]);
}

}  // namespace
}  // namespace ws::test
