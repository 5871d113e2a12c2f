/*
 * Plays out one soldier's death, with and without death sounds. PlaySound is called once; the
 * sound is checked straight away and the effect is looked for by its tag as frames pass. The delay
 * must run on scaled time, so a frozen stretch comes before the counted one.
 */
#include <gtest/gtest.h>

#include "level/EnemyDeathSystem.h"
#include "platform/Random.h"

namespace ws::test {
namespace {

TEST(EnemyDeathSystem, SoundAtTheDeathAndTheEffectUnderTheBodyAfterOneAndAHalfSeconds) {
  struct Case {
    const char* name;
    std::vector<AudioClipPtr> clips;
    std::vector<std::string> heard;
  };
  auto groan = AudioClip::Make("groan", 1.0f), shout = AudioClip::Make("shout", 1.2f);
  const Case cases[] = {
      {"a clip drawn from the list is played", {groan, shout}, {"shout"}},
      {"no clips: silent, the effect still comes", {}, {}},
  };
  for (const Case& c : cases) {
    World world;
    world.BeginBuild();
    auto& enemy = world.CreateObject("Enemy");
    enemy.transform().set_position({5, 2, 5});
    enemy.transform().set_eulerAngles({0, 90, 0});
    auto& source = enemy.AddComponent<AudioSource>();
    source.playOnAwake = false;
    auto& spine = world.CreateObject("Spine", &enemy);
    spine.transform().set_localPosition({0, 1.2f, 0.3f});  // forward is +x for this soldier
    auto& death = enemy.AddComponent<EnemyDeathSystem>();
    death.spineBone = spine;
    death.DieClips = c.clips;
    death.ps = Template{"Blood", [](GameObject& o) { o.set_tag("death_effect"); }};
    world.EndBuild();
    // Draw 1 picks the second clip, "shout".
    world.random().QueueInts({1});
    world.Step();

    death.PlaySound();
    std::vector<std::string> heard;
    for (auto& p : source.plays()) heard.push_back(p.clip);
    EXPECT_EQ(heard, c.heard) << c.name;

    world.SetTimeScale(0);  // frozen time does not bring the effect
    // Well over the 90 frames of the delay, so a timer that ignored the time scale would show
    // itself here.
    world.StepFrames(200);
    EXPECT_EQ(world.FindWithTag("death_effect"), nullptr) << c.name;
    world.SetTimeScale(1);
    world.StepFrames(89);
    EXPECT_EQ(world.FindWithTag("death_effect"), nullptr) << c.name;
    world.Step();  // 90 frames: 1.5 s
    GameObject* effect = world.FindWithTag("death_effect");
    ASSERT_NE(effect, nullptr) << c.name;
    EXPECT_EQ(effect->parent(), &enemy) << c.name;
    Vector3 p = effect->transform().position();
    // The soldier is turned 90 degrees, so the spine's 0.3 forward becomes +0.3 in x: 5 + 0.3 =
    // 5.3. The height is the soldier's own 2, not the spine's 3.2.
    EXPECT_NEAR(p.x, 5.3f, 1e-4) << c.name;
    EXPECT_NEAR(p.y, 2, 1e-4) << c.name;
    EXPECT_NEAR(p.z, 5, 1e-4) << c.name;
    // The effect is a child of the turned soldier, yet it must stand unturned in the world.
    EXPECT_LT(Quaternion::Angle(effect->transform().rotation(), Quaternion::identity()), 1e-2) << c.name;
  }
}

}  // namespace
}  // namespace ws::test
