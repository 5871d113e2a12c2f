#include <gtest/gtest.h>

#include "KitFixture.h"
#include "platform/kit/EnemyController.h"
#include "platform/kit/EnemyDamage.h"

namespace ws::test {
namespace {

struct Target {
  World world;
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
  t.body->ApplyDamage(60);
  EXPECT_TRUE(t.body->dead);
  EXPECT_EQ(*t.self->calls, std::vector<std::string>{"PlaySound"});
  EXPECT_FALSE(t.enemy->GetComponent<EnemyController>()->enabled());
  EXPECT_TRUE(t.level->calls->empty());

  t.body->ApplyDamage(60);  // shots into the body
  t.world.StepFrames(29);
  EXPECT_TRUE(t.level->calls->empty());
  t.world.Step();  // 0.5 s
  EXPECT_EQ(*t.level->calls, std::vector<std::string>{"EnemyDiedNew"});
  t.body->DeathComplete();
  t.world.StepFrames(60);
  EXPECT_EQ(t.level->Count("EnemyDiedNew"), 1u);
  EXPECT_EQ(t.self->Count("PlaySound"), 1u);

  ObjectRef gone = *t.enemy;
  t.world.StepFrames(60);  // the body is cleared 2 s after the death counted
  EXPECT_FALSE(gone);
}

TEST(EnemyDamage, WithoutAWaveSystemTheDeathGoesUnreported) {
  Target t(false);
  t.body->ApplyDamage(500);
  t.world.StepFrames(60);
  EXPECT_TRUE(t.body->dead);
  EXPECT_EQ(t.world.log().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ws::test
