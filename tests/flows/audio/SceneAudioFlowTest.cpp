// The scenes' sounds as a player meets them: every clip a scene names is a real file of
// content/audio, menu buttons click through the camera's effects player, and the switches and
// sliders of the menu are obeyed.
#include <gtest/gtest.h>

#include "audio/Clips.h"
#include "audio/interactive_sound_player.h"
#include "audio/play_fx.h"
#include "level/GameManager.h"
#include "platform/SettingsStore.h"
#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLoader.h"
#include "platform/ui/Widgets.h"
#include "scenes/SceneAudio.h"
#include "scenes/Scenes.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

// Loads a scene into a fresh World, presses its buttons by path and reads back what was heard from
// the traced sound_played events or the AudioSource components. The preferences are written before
// the scene is loaded, so its start-up code already sees them. Reading the sounds also empties the
// trace, so tests make one throwaway read after loading and count only what the next press starts.
// GameManager::level_no lives outside the World and outlasts a Game, so tests that load a level
// set it first.
struct Game {
  World w;
  TraceCollector trace;
  explicit Game(const char* scene, const char* sound_switch = nullptr) {
    if (sound_switch) w.prefs().SetString(keys::kSound, sound_switch);
    w.prefs().SetInt(keys::kLanguageSelected, 1);  // past the first start's language question
    w.traceSink = &trace;
    RegisterScenes(w);
    w.LoadSceneNow(scene);
    w.Step();
  }
  // False covers three cases: no object at the path, an object without a Button, and a Button that
  // refuses the press. Tests assert on it, so a renamed widget fails there and not later as a
  // missing sound.
  bool Press(const std::string& path) {
    GameObject* o = w.Find(path);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    return b && b->Press();
  }
  // The sounds started since the last call.
  std::vector<nlohmann::ordered_json> Sounds() {
    std::vector<nlohmann::ordered_json> out;
    for (auto& e : trace.events)
      if (e["event"] == "sound_played") out.push_back(e);
    // Drops events of every kind, not just sounds, so a second call with nothing in between
    // returns an empty list.
    trace.events.clear();
    return out;
  }
  // Checks nothing: the path must lead to an existing object that has an AudioSource.
  AudioSource& Source(const char* object) { return *w.Find(object)->GetComponent<AudioSource>(); }
};

// Every clip field of the behaviour is filled, apart from the named ones.
void ExpectClipsSet(const Behaviour& b, std::initializer_list<std::string_view> unset = {}) {
  for (const Field& f : b.ops().fields()) {
    if (std::find(unset.begin(), unset.end(), f.name) != unset.end()) continue;
    // The search covers the field's whole JSON text, so a list of clips with a single empty entry
    // fails just as an empty clip does.
    const std::string json = ToJson(f.get(&b));
    EXPECT_EQ(json.find("null"), std::string::npos) << b.typeName() << "." << f.name << " = " << json;
  }
}

TEST(SceneAudio, EveryClipTheScenesNameIsARealFile) {
  const std::pair<const char*, const char*> scenes[] = {
      {"first", "Main Camera"}, {"main_menu", "Main Camera"}, {"1", "Player/FirstPersonRig/Main Camera"}};
  for (const auto& [scene, camera_path] : scenes) {
    SCOPED_TRACE(scene);
    GameManager::level_no = 1;
    Game g(scene);
    const ClipLibrary& library = GameClipLibrary(g.w);
    // Comparing with an empty vector, rather than asking empty(), makes a failure print the names
    // of the missing clips.
    EXPECT_EQ(library.missing(), std::vector<std::string>{}) << "run the build: it makes content/audio";
    EXPECT_GT(library.loadedCount(), 10u);
    GameObject* camera = g.w.Find(camera_path);
    ASSERT_NE(camera, nullptr);
    auto* fx = camera->GetComponent<play_fx>();
    ASSERT_NE(fx, nullptr);
    ExpectClipsSet(*fx);
    // A clip can be set and still hold no audio, which the null check above would let through.
    EXPECT_GT(fx->click->samples.size(), 0u);
    EXPECT_GT(fx->click->length, 0.0f);
  }
  GameManager::level_no = 1;
  Game level("1");
  GameObject* announcer = level.w.FindWithTag("interactive_sound");
  ASSERT_NE(announcer, nullptr);
  ExpectClipsSet(*announcer->GetComponent<interactive_sound_player>(), {"queued_clip", "current_clip"});
  EXPECT_TRUE(level.Source(scene_audio::kLevelMusic).isPlaying());
  EXPECT_NE(level.Source("Player/Footsteps").clip, nullptr);
}

TEST(SceneAudio, AMenuButtonClicksOnTheCameraMutedWhileSoundIsSwitchedOff) {
  struct Case {
    const char* sound;  // the saved switch; null: never set
    // The saved value reads the other way round from what the key suggests: "yes" means sound is
    // off, while "no" and an unset key leave it on.
    bool muted;
  } cases[] = {{nullptr, false}, {"no", false}, {"yes", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sound ? c.sound : "-");
    Game g("main_menu", c.sound);
    g.Sounds();
    ASSERT_TRUE(g.Press("Canvas/MainMenu/Settings"));
    auto sounds = g.Sounds();
    // A muted click is still started and traced, so the count is one in all three cases and only
    // the muted flag differs.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["source"], "Main Camera");
    EXPECT_EQ(sounds[0]["clip"], "click");
    EXPECT_EQ(sounds[0]["volume"], 0.5);  // the first-run sound volume
    EXPECT_EQ(sounds[0]["muted"], c.muted);
  }
}

TEST(SceneAudio, TheSoundSwitchClicksOnceGoingOffAndTwiceComingBackOn) {
  Game g("main_menu");
  g.Sounds();
  ASSERT_TRUE(g.Press("Canvas/MainMenu/Sound"));
  auto off = g.Sounds();
  ASSERT_EQ(off.size(), 1u);
  EXPECT_EQ(off[0]["muted"], true) << "the click after switching off is not heard";
  g.w.Step();
  ASSERT_TRUE(g.Press("Canvas/MainMenu/Sound"));
  auto on = g.Sounds();
  // Each event carries the mute state at its own start: the first click begins while the source is
  // still muted, the second after the switch has unmuted it.
  ASSERT_EQ(on.size(), 2u);
  EXPECT_EQ(on[0]["muted"], true);
  EXPECT_EQ(on[1]["muted"], false) << "the click after switching on is heard";
  EXPECT_EQ(g.w.prefs().GetString(keys::kSound), "no");
}

// Shop and store buttons have their own sounds beside the click of their handlers.
TEST(SceneAudio, ShopAndStoreButtonsSoundTheirOwnEffect) {
  struct Case {
    const char* panel;  // shown first
    const char* button;
    const char* clip;
  } cases[] = {
      {"Canvas/MainMenu", "Canvas/MainMenu/Play", "play"},
      {"Canvas/Settings", "Canvas/Settings/Back", "back"},
      {"Canvas/WeaponSelection", "Canvas/WeaponSelection/BackButton", "back"},
      {"Canvas/WeaponSelection", "Canvas/WeaponSelection/PlayButton", "equip"},
      {"Canvas/WeaponSelection", "Canvas/WeaponSelection/Weapons/Weapon2/Locked/BuyButton", "buy"},
      {"Canvas/WeaponSelection", "Canvas/WeaponSelection/Weapons/Weapon1/Owned/UpgradeButton", "upgrade"},
      {"Canvas/ItemStore", "Canvas/ItemStore/MedicPage/Pack1", "buy"},
      {"Canvas/ItemStore", "Canvas/ItemStore/PlayButton", "play"},
      {"Canvas/CoinStore", "Canvas/CoinStore/Pack1", "buy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Game g("main_menu");
    GameObject* panel = g.w.Find(c.panel);
    ASSERT_NE(panel, nullptr);
    if (std::string(c.panel) != "Canvas/MainMenu") g.w.Find("Canvas/MainMenu")->SetActive(false);
    panel->SetActive(true);
    g.w.Step();
    // The shop shows one gun at a time: bring the button's own view up.
    GameObject* o = panel;
    // For Weapon2's BuyButton the rest is "Weapons/Weapon2/Locked/BuyButton". The loop switches on
    // Weapons, Weapon2 and Locked, then stops because no slash is left, so the button's own active
    // state stays as the scene set it. A missing child ends the walk, and the press below then
    // fails.
    std::string rest = std::string(c.button).substr(std::string(c.panel).size() + 1);
    for (size_t at = rest.find('/'); o && at != std::string::npos; rest = rest.substr(at + 1), at = rest.find('/')) {
      o = o->FindChild(rest.substr(0, at));
      if (o) o->SetActive(true);
    }
    g.w.Step();
    g.Sounds();
    ASSERT_TRUE(g.Press(c.button));
    size_t heard = 0;
    // Only the expected clip is counted, because the handler's click may be in the same list.
    // Exactly one also catches an effect that is started twice.
    for (auto& e : g.Sounds()) heard += e["source"] == "Main Camera" && e["clip"] == c.clip;
    EXPECT_EQ(heard, 1u);
  }
}

TEST(SceneAudio, TheMenuMusicFollowsItsSwitchAndSlider) {
  Game g("main_menu");
  // One reference serves the whole test, so each later check reads the same source that was
  // playing at the start.
  AudioSource& music = g.Source(scene_audio::kMenuMusic);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FALSE(music.mute);
  EXPECT_FLOAT_EQ(music.volume, 0.5f);

  ASSERT_TRUE(g.Press("Canvas/MainMenu/Settings"));
  GameObject* slider_obj = g.w.Find(std::string("Canvas/Settings/") + scene_audio::kMusicVolume);
  ASSERT_NE(slider_obj, nullptr);
  g.w.Step();
  slider_obj->GetComponent<Slider>()->set_value(0.2f);
  g.w.Step();
  EXPECT_FLOAT_EQ(g.w.prefs().GetFloat(keys::kMusicValue), 0.2f);
  EXPECT_FLOAT_EQ(music.volume, 0.2f);
  slider_obj->GetComponent<Slider>()->set_value(0);
  g.w.Step();
  EXPECT_FLOAT_EQ(music.volume, 0);
  EXPECT_FALSE(music.mute) << "music at 0 is quiet by its volume, not muted";
  // Coming back from 0 shows that silence by volume leaves no mute behind.
  slider_obj->GetComponent<Slider>()->set_value(0.2f);
  g.w.Step();
  EXPECT_FALSE(music.mute);

  GameObject* sound_obj = g.w.Find(std::string("Canvas/Settings/") + scene_audio::kSoundVolume);
  ASSERT_NE(sound_obj, nullptr);
  // The sound slider acts on the camera's source, which plays the button effects, and not on the
  // music source.
  sound_obj->GetComponent<Slider>()->set_value(0.9f);
  g.w.Step();
  EXPECT_FLOAT_EQ(g.w.MainCamera()->GetComponent<AudioSource>()->volume, 0.9f);

  ASSERT_TRUE(g.Press("Canvas/Settings/Back"));
  // The slider still stands at 0.2 here, so the mute checked next can come only from the switch.
  ASSERT_TRUE(g.Press("Canvas/MainMenu/Music"));
  g.w.Step();
  EXPECT_TRUE(music.mute) << "switched off, whatever the volume";
  ASSERT_TRUE(g.Press("Canvas/MainMenu/Music"));
  g.w.Step();
  EXPECT_FALSE(music.mute);
}

}  // namespace
}  // namespace ws::test
