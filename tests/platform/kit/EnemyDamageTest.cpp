/*
 * Checks how a soldier takes damage, dies and has his death reported. Target builds the soldier
 * with a HookReceiver of his own and, unless told otherwise, an object tagged wavesystem whose
 * HookReceiver records what the level is told. A killing hit marks him dead at once and a head
 * shot is reported at that moment, while the death itself is reported after deathSeconds and the
 * body is removed corpseSeconds later.
 */
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "platform/kit/EnemyController.h"
#include "platform/kit/EnemyDamage.h"

namespace ws::test {
namespace {

struct Target {
  World world;
  // Stays null when there is no wave system, so a test that leaves it out must not read it.
  HookReceiver* level = nullptr;
  HookReceiver* self = nullptr;
  EnemyDamage* body = nullptr;
  GameObject* enemy = nullptr;

  explicit Target(bool with_wave_system = true) {
    if (with_wave_system) {
      auto& w = world.CreateObject("WaveSystem");
      w.set_tag("wavesystem");
      level = &w.AddComponent<HookReceiver>();
    }
    enemy = &world.CreateObject("Enemy");
    enemy->AddComponent<EnemyController>();
    body = &enemy->AddComponent<EnemyDamage>();
    body->deathSeconds = 0.5f;
    body->corpseSeconds = 2;
    self = &enemy->AddComponent<HookReceiver>();
    world.Step();
  }
};

TEST(EnemyDamage, DeathSoundsAtZeroAndCountsOnceWhenTheBodyHasFallen) {
  Target t;
  t.body->ApplyDamage(60);
  EXPECT_FALSE(t.body->dead);
  // The first 60 left 40 of his 100 hit points, so this one kills.
  t.body->ApplyDamage(60);
  EXPECT_TRUE(t.body->dead);
  EXPECT_EQ(*t.self->calls, std::vector<std::string>{"PlaySound"});
  EXPECT_FALSE(t.enemy->GetComponent<EnemyController>()->enabled());
  EXPECT_TRUE(t.level->calls->empty());

  // Must neither start the 0.5 s wait again nor play the sound a second time.
  t.body->ApplyDamage(60);  // shots into the body
  // 29 frames and the single step after them make 30, which is 0.5 s at 60 frames a second, so the
  // report is pinned to one frame.
  t.world.StepFrames(29);
  EXPECT_TRUE(t.level->calls->empty());
  t.world.Step();  // 0.5 s
  EXPECT_EQ(*t.level->calls, std::vector<std::string>{"EnemyDiedNew"});
  // The death has been counted by now, and a further call must not count it again.
  t.body->DeathComplete();
  t.world.StepFrames(60);
  EXPECT_EQ(t.level->Count("EnemyDiedNew"), 1u);
  EXPECT_EQ(t.self->Count("PlaySound"), 1u);

  // An ObjectRef turns false once its object is destroyed, while the plain enemy pointer would
  // dangle. The 60 frames before this line and the 60 after it make up the 2 s.
  ObjectRef gone = *t.enemy;
  t.world.StepFrames(60);  // the body is cleared 2 s after the death counted
  EXPECT_FALSE(gone);
}

TEST(EnemyDamage, OnlyAKillingShotToTheHeadIsReportedAsAHeadShot) {
  struct Case {
    float standing_at;  // the soldier's feet
    float hit_height;   // world height of each hit
    int hits;           // of 40 damage, against 100 hit points
    bool head_shot;
    const char* why;
  };
  const Case cases[] = {
      {0, 1.6f, 2, true, "two head hits do 160"},
      {0, 1.45f, 2, true, "the head begins at headHeight"},
      {0, 1.44f, 3, false, "just below the head: three body hits"},
      {0, 1.0f, 2, false, "two body hits leave him standing"},
      {10, 1.6f, 3, false, "on a roof 10 m up, 1.6 m is his feet"},
      {10, 11.6f, 2, true, "... and 11.6 m his head"},
  };
  for (const Case& c : cases) {
    Target t;
    // Hits come in world height but the head is measured from his feet: on the roof 11.6 - 10 =
    // 1.6 is a head hit, while 1.6 is far below it.
    t.enemy->transform().set_position({0, c.standing_at, 0});
    for (int i = 0; i < c.hits; ++i) t.body->ApplyHit(40, {0, c.hit_height, 0});
    // A head hit counts double, so two do 2 * 80 = 160 and kill; body hits need three, 3 * 40 =
    // 120, as two leave him 20.
    EXPECT_EQ(t.body->dead, c.hits >= 2 && (c.head_shot || c.hits >= 3)) << c.why;
    EXPECT_EQ(t.body->killedByHeadShot, c.head_shot) << c.why;
    EXPECT_EQ(t.level->Count("EnemyHeadShot"), c.head_shot ? 1u : 0u) << c.why;
  }
}

TEST(EnemyDamage, HeadShotsIntoAFallenSoldierCountNothing) {
  Target t;
  t.body->ApplyHit(200, {0, 1.0f, 0});  // killed by a body shot
  t.body->ApplyHit(40, {0, 1.7f, 0});
  EXPECT_FALSE(t.body->killedByHeadShot);
  EXPECT_EQ(t.level->Count("EnemyHeadShot"), 0u);
}

TEST(EnemyDamage, WithoutAWaveSystemTheDeathGoesUnreported) {
  Target t(false);
  t.body->ApplyDamage(500);
  // Runs past deathSeconds, so the report falls due with nobody there to receive it.
  t.world.StepFrames(60);
  EXPECT_TRUE(t.body->dead);
  EXPECT_EQ(t.world.log().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ws::test
