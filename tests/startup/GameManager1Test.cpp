/*
 * Checks that GameManager1 copies the saved Music and Sound settings into static mute flags when
 * it is created. The statics outlive a single component, so the tests also cover refreshing them
 * from a later scene and resetting them for a new world.
 */
#include "startup/GameManager1.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

TEST(GameManager1, MuteSwitchesComeFromTheSavedSettings) {
  struct Case {
    const char* music;  // null: absent
    const char* sound;
    bool music_mute, sound_mute;
  };
  // Just the exact text "yes" mutes. "YES", "yes " with its trailing space, an empty string and an
  // absent key all leave the sound on.
  for (auto c : {Case{nullptr, nullptr, false, false}, Case{"yes", "no", true, false},
                 Case{"no", "yes", false, true}, Case{"YES", "yes ", false, false},
                 Case{"", "yes", false, true}}) {
    SCOPED_TRACE(std::string(c.music ? c.music : "<absent>") + "/" + (c.sound ? c.sound : "<absent>"));
    World w;
    if (c.music) w.prefs().SetString("Music", c.music);
    if (c.sound) w.prefs().SetString("Sound", c.sound);
    // No step follows, so the flags have to be filled during creation, and the settings must be
    // stored before it.
    w.CreateObject("GameManager1").AddComponent<GameManager1>();
    EXPECT_EQ(GameManager1::isMusicMute, c.music_mute);
    EXPECT_EQ(GameManager1::isSoundMute, c.sound_mute);
  }
}

TEST(GameManager1, ALaterSceneReadsTheSettingsAgain) {
  World w;
  w.prefs().SetString("Music", "yes");
  w.CreateObject("First").AddComponent<GameManager1>();
  ASSERT_TRUE(GameManager1::isMusicMute);
  w.prefs().SetString("Music", "no");
  EXPECT_TRUE(GameManager1::isMusicMute);  // a mirror, not a live view
  w.CreateObject("Menu").AddComponent<GameManager1>();
  EXPECT_FALSE(GameManager1::isMusicMute);
}

TEST(GameManager1, EveryRunStartsFromTheInitialValues) {
  {
    World w;
    // Gives the statics values other than their initial ones, so that anything carried over into
    // the next world would show.
    GameManager1::isMusicMute = GameManager1::isSoundMute = GameManager1::make_weapon_selection = true;
    GameManager1::music_volume = GameManager1::sound_volume = GameManager1::PLayerSen = 0.7f;
  }
  World fresh;
  EXPECT_FALSE(GameManager1::isMusicMute);
  EXPECT_FALSE(GameManager1::isSoundMute);
  EXPECT_FALSE(GameManager1::make_weapon_selection);
  EXPECT_EQ(GameManager1::music_volume, 0.0f);
  EXPECT_EQ(GameManager1::sound_volume, 0.0f);
  EXPECT_EQ(GameManager1::PLayerSen, 0.0f);
}

}  // namespace
}  // namespace ws::test
