#include "scenes/SceneLooks.h"

#include <fmt/format.h>

#include "platform/physics/Collider.h"

namespace ws::scene_looks {

namespace {
constexpr Color kSoldier{0.72f, 0.2f, 0.16f, 1};  // red on green, grey and sand grounds
constexpr Color kVisor{0.12f, 0.12f, 0.14f, 1};
constexpr Color kGunMetal{0.16f, 0.17f, 0.19f, 1};
constexpr Color kJet{0.55f, 0.58f, 0.63f, 1};
constexpr Color kBlood{0.45f, 0.05f, 0.05f, 1};
constexpr float kGroundThickness = 0.1f;
}  // namespace

GameObject& ShapeObject(World& world, std::string name, GameObject* parent, Shape shape, Vector3 size, Color color,
                        Vector3 local) {
  GameObject& o = world.CreateObject(std::move(name), parent);
  o.transform().set_localPosition(local);
  auto& r = o.AddComponent<ShapeRenderer>();
  r.shape = shape;
  r.size = size;
  r.color = color;
  return o;
}

GameObject& BuildMapGeometry(World& world, const LevelData& level) {
  GameObject& map = world.CreateObject("Map");
  const GroundData& g = level.ground;
  GameObject& ground = ShapeObject(world, "Ground", &map, Shape::Plane, {g.width, 1, g.depth}, g.color);
  auto& floor = ground.AddComponent<Collider>(ColliderShape::Box);
  floor.center = {0, -kGroundThickness / 2, 0};
  floor.size = {g.width, kGroundThickness, g.depth};

  GameObject& cover = world.CreateObject("Cover", &map);
  for (size_t i = 0; i < level.cover.size(); ++i) {
    const BoxData& b = level.cover[i];
    GameObject& box = ShapeObject(world, fmt::format("Cover{}", i), &cover, Shape::Box, b.size, b.color, b.center);
    box.transform().set_localEulerAngles({0, b.yaw, 0});
    box.AddComponent<Collider>(ColliderShape::Box).size = b.size;
  }
  return map;
}

void DressSoldier(GameObject& root) {
  World& w = root.world();
  GameObject& body = ShapeObject(w, "Body", &root, Shape::Capsule, {0.8f, 1.8f, 0.8f}, kSoldier, {0, 0.9f, 0});
  ShapeObject(w, "Visor", &body, Shape::Box, {0.5f, 0.14f, 0.2f}, kVisor, {0, 0.6f, 0.33f});
}

void DressGun(GameObject& gun, std::string_view name) {
  float length = 0.45f;
  Color color = kGunMetal;
  if (name == "pistol") length = 0.25f;
  if (name == "shotgun") color = {0.35f, 0.24f, 0.15f, 1};
  if (name == "sniper" || name == "rifle") length = 0.7f;
  if (name == "minigun") color = {0.3f, 0.32f, 0.36f, 1};
  ShapeObject(gun.world(), "Model", &gun, Shape::Box, {0.08f, 0.12f, length}, color, {0.22f, -0.2f, 0.3f + length / 2});
}

void DressJet(GameObject& root) {
  World& w = root.world();
  GameObject& hull = ShapeObject(w, "Fuselage", &root, Shape::Capsule, {1.6f, 12, 1.6f}, kJet);
  hull.transform().set_localEulerAngles({90, 0, 0});  // the capsule's long axis along the flight
  ShapeObject(w, "Wings", &root, Shape::Box, {11, 0.3f, 3.5f}, kJet, {0, 0, -0.5f});
  ShapeObject(w, "Tail", &root, Shape::Box, {0.3f, 2.2f, 1.8f}, kJet, {0, 1.2f, -5});
}

void DressDeathEffect(GameObject& root) {
  // A hair above the ground so the two planes do not fight over the same depth.
  ShapeObject(root.world(), "Mark", &root, Shape::Plane, {1.4f, 1, 1.4f}, kBlood, {0, 0.02f, 0});
}

}  // namespace ws::scene_looks
