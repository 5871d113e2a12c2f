#include <gtest/gtest.h>

#include "level/GameManager.h"
#include "platform/World.h"
#include "platform/kit/EnemyController.h"
#include "platform/kit/FPSWalker.h"
#include "platform/physics/Collider.h"
#include "scenes/LevelScene.h"
#include "scenes/Scenes.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

// The real level scene, running, with its first wave standing where it was spawned.
struct LevelUnderWay : ::testing::Test {
  World world;
  GameObject* player = nullptr;
  FPSWalker* walker = nullptr;
  std::vector<GameObject*> soldiers;

  LevelUnderWay() {
    world.prefs().SetInt(keys::kTutFirstLevel, 1);
    world.prefs().SetInt(keys::kTutSecondLevel, 1);
    RegisterScenes(world);
    GameManager::level_no = 3;
    world.LoadSceneNow("1");
    world.Step();
    world.SetTimeScale(1);
    player = world.FindWithTag("Player");
    walker = player ? player->GetComponent<FPSWalker>() : nullptr;
    soldiers = world.FindGameObjectsWithTag("Flesh");
  }

  // Every other soldier out of the way, so one case sees one soldier.
  EnemyController& OnlySoldier() {
    for (size_t i = 1; i < soldiers.size(); ++i) soldiers[i]->SetActive(false);
    return *soldiers[0]->GetComponent<EnemyController>();
  }

  void Face(GameObject& o, Vector3 way) { o.transform().set_rotation(Quaternion::LookRotation(way)); }
};

float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

TEST_F(LevelUnderWay, ThePlayerWalkedIntoASoldierStopsOutsideItsCapsule) {
  ASSERT_TRUE(walker);
  ASSERT_FALSE(soldiers.empty());
  EnemyController& mind = OnlySoldier();
  mind.set_enabled(false);  // a dummy that stands still
  // On open ground at the middle of the map, side by side with no cover between.
  world.Find("Map/Cover")->SetActive(false);
  player->transform().set_position({0, 0, 0});
  mind.transform().set_position({0, 0, 4});
  Face(*player, {0, 0, 1});
  walker->move = {0, 1};
  world.StepFrames(120);
  Vector3 eye = world.Find(level_scene::kCamera)->transform().position();
  const float apart = Flat(player->transform().position(), mind.transform().position());
  EXPECT_GT(apart, 0.79f) << "the player's body and the soldier's capsule do not overlap";
  EXPECT_LT(apart, 0.85f) << "the player did walk up to the soldier";
  EXPECT_GT(Flat(eye, mind.transform().position()), 0.4f) << "the camera is outside the soldier";
}

TEST_F(LevelUnderWay, ASoldierComingForThePlayerDoesNotPassThroughCover) {
  ASSERT_TRUE(player);
  ASSERT_FALSE(soldiers.empty());
  EnemyController& mind = OnlySoldier();
  // The widest box of the map, so that sliding along it alone does not get the soldier round.
  GameObject* box = nullptr;
  Transform& all = world.Find("Map/Cover")->transform();
  for (size_t i = 0; i < all.childCount(); ++i) {
    GameObject& b = all.GetChild(i)->gameObject();
    if (!box || b.GetComponent<Collider>()->size.x > box->GetComponent<Collider>()->size.x) box = &b;
  }
  ASSERT_TRUE(box);
  Collider& cover = *box->GetComponent<Collider>();
  ASSERT_GT(cover.size.x, 2.0f);
  ASSERT_GT(cover.size.y, mind.stepHeight + 0.1f);
  // The soldier just behind the middle of the box, the player far off on the other side, and
  // the soldier told to come all the way.
  Transform& t = box->transform();
  const Vector3 across = t.forward();
  const float half = cover.size.z * t.lossyScale().z / 2;
  Vector3 c = t.position();
  c.y = 0;
  player->transform().set_position(c - across * (half + 14));
  mind.transform().set_position(c + across * (half + 1));
  mind.hasFoundPlayer = true;
  mind.attackPermission = true;
  mind.attackRange = 2;
  const Vector3 foot{0, mind.stepHeight + mind.radius, 0}, head{0, mind.height - mind.radius, 0};
  for (int frame = 0; frame < 60 * 12; ++frame) {
    world.Step();
    Vector3 at = mind.transform().position();
    Contact hit;
    if (cover.Overlap(at + foot, at + head, mind.radius, hit)) {
      ASSERT_LT(hit.depth, 1e-3f) << "inside the cover at frame " << frame;
    }
  }
  EXPECT_LT(Flat(mind.transform().position(), player->transform().position()), 2.9f)
      << "it found its way round and came up to the player";
}

TEST_F(LevelUnderWay, ThePlayerStopsAtTheEdgeOfTheGround) {
  ASSERT_TRUE(walker);
  Collider& ground = *world.Find("Map/Ground")->GetComponent<Collider>();
  world.Find("Map/Cover")->SetActive(false);
  for (GameObject* s : soldiers) s->SetActive(false);
  player->transform().set_position({0, 0, 0});
  Face(*player, {1, 0, 0});
  walker->move = {0, 1};
  world.StepFrames(60 * 2 * static_cast<int>(ground.size.x / walker->walkSpeed + 1));
  EXPECT_NEAR(player->transform().position().x, ground.size.x / 2 - walker->radius, 1e-3f);
}

}  // namespace
}  // namespace ws::test
