/*
 * Checks how game_data::Instance finds, adopts or creates the single instance, and how the weapon
 * number is kept in the saves. The instance pointer is static and so shared by all worlds, while
 * objects belong to one world and its scene. An instance that Instance creates itself outlives a
 * scene load; one adopted from the scene goes with it.
 */
#include <gtest/gtest.h>

#include "menus/game_data.h"
#include "platform/SettingsStore.h"

namespace ws::test {
namespace {

constexpr const char* kDuplicateError =
    "You have more than one game_data in the scene. You only need 1, it's a singleton!";

// Two scenes to switch between: an instance that is not kept must go with its scene.
struct SingletonTest : ::testing::Test {
  World world;
  int scene_game_datas = 0;  // how many game_data objects the "a" scene is built with
  void SetUp() override {
    // The builder reads the member when the scene loads, not when it is registered, so Load must
    // set the count first.
    world.RegisterScene("a", 0, [this](World& w) {
      for (int i = 0; i < scene_game_datas; ++i) w.CreateObject("Holder").AddComponent<game_data>();
    });
    world.RegisterScene("b", 1, [](World& w) { w.CreateObject("Other"); });
  }
  void Load(const char* scene, int game_datas = 0) {
    scene_game_datas = game_datas;
    world.LoadSceneNow(scene);
  }
  // The scene change requested here takes effect in the following Step. Only addresses are
  // compared, so g may already be destroyed.
  bool SurvivesLoad(game_data* g) {
    world.LoadScene("b");
    world.Step();
    return game_data::mInstance.get() == g;
  }
};

TEST_F(SingletonTest, WithNoneInTheSceneOneIsCreatedAndKeptAcrossLoads) {
  Load("a");
  game_data* g = game_data::Instance(world);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->gameObject().name, "game_data");
  EXPECT_EQ(game_data::Instance(world), g) << "the live instance is returned, not a new one";
  EXPECT_TRUE(SurvivesLoad(g));
  EXPECT_EQ(world.FindObjectOfType<game_data>(), g);
}

TEST_F(SingletonTest, TheOneInTheSceneIsAdoptedAndRenamedButNotKept) {
  Load("a", 1);
  game_data* in_scene = world.FindObjectOfType<game_data>();
  game_data* g = game_data::Instance(world);
  EXPECT_EQ(g, in_scene);
  EXPECT_EQ(g->gameObject().name, "game_data");
  EXPECT_EQ(world.ObjectCount(), 1u) << "nothing new is made";
  EXPECT_FALSE(SurvivesLoad(g));
  game_data* next = game_data::Instance(world);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(SurvivesLoad(next)) << "after the adopted one went, a kept one is made";
}

TEST_F(SingletonTest, SeveralInTheSceneAreAllDestroyedForAFreshKeptOne) {
  Load("a", 2);
  ASSERT_EQ(world.ObjectCount(), 2u);
  game_data* g = game_data::Instance(world);
  EXPECT_TRUE(world.log().Contains(LogLevel::Error, kDuplicateError));
  EXPECT_EQ(world.log().Count(LogLevel::Error), 1u);
  // Destroyed objects are counted after a step, which lets their removal finish.
  world.Step();
  EXPECT_EQ(world.Find("Holder"), nullptr) << "both scene copies are gone";
  EXPECT_EQ(world.ObjectCount(), 1u);
  ASSERT_EQ(game_data::Instance(world), g);
  EXPECT_EQ(g->gameObject().name, "game_data");
  EXPECT_TRUE(SurvivesLoad(g));
}

TEST_F(SingletonTest, AnInactiveCopyIsNotFoundAndADeadInstanceIsReplaced) {
  Load("a", 1);
  GameObject* holder = world.Find("Holder");
  // The search skips inactive objects, so Instance makes a new one although the holder still
  // carries a game_data.
  holder->SetActive(false);
  game_data* g = game_data::Instance(world);
  EXPECT_NE(&g->gameObject(), holder);
  EXPECT_EQ(holder->name, "Holder");
  // The static reference now points to a destroyed object; Instance has to notice this and create
  // another.
  world.Destroy(&g->gameObject());
  world.Step();
  game_data* again = game_data::Instance(world);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(&again->gameObject(), holder);
}

TEST_F(SingletonTest, TheSetterReplacesTheInstanceAndANewWorldStartsWithNone) {
  Load("a", 1);
  // The scene already holds one, so a search would now find two and destroy both. Setting the
  // instance first avoids that search.
  game_data& mine = world.CreateObject("Mine").AddComponent<game_data>();
  game_data::set_Instance(&mine);
  EXPECT_EQ(game_data::Instance(world), &mine);
  EXPECT_EQ(mine.gameObject().name, "Mine") << "a set instance is not renamed";
  World other;
  EXPECT_FALSE(game_data::mInstance) << "every world starts without an instance";
}

TEST(game_data, WeaponNumberLivesInTheSavesAndDefaultsToOne) {
  World world;
  game_data* g = game_data::Instance(world);
  EXPECT_EQ(g->ist_clip_size, 1);
  EXPECT_EQ(g->ist_damage, 1);
  EXPECT_EQ(g->zoom, 1);
  EXPECT_FALSE(world.prefs().HasKey("weapon_sel_1"));
  EXPECT_EQ(g->get_ist_weapon_no(), 1);
  // The fallback of -1 tells a stored 1 from a key that was never written.
  EXPECT_EQ(world.prefs().GetInt("weapon_sel_1", -1), 1) << "the default is stored when read";
  g->set_ist_weapon_no(4);
  EXPECT_EQ(world.prefs().GetInt("weapon_sel_1"), 4);
  EXPECT_EQ(g->get_ist_weapon_no(), 4);
  // The default of 1 stands in for a missing key, not for a stored value of 0.
  world.prefs().SetInt("weapon_sel_1", 0);
  EXPECT_EQ(g->get_ist_weapon_no(), 0) << "a stored 0 is read as it stands";
}

}  // namespace
}  // namespace ws::test
