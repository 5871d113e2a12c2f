/*
 * Puts sound on the objects of the menu and level scenes: sources, clips, the components that
 * follow the volume and mute settings, and the bindings that make buttons and screens sound. The
 * builders create or equip one object each and mostly leave its source silent until something
 * starts it. AddLevelSoundCues then joins the results by lookup: footsteps by child name, the
 * announcer by type, the level music by name and play_fx on the main camera. Those objects
 * therefore have to exist before it runs, since a lookup that finds nothing just leaves its cue
 * out.
 */
#include "scenes/SceneAudio.h"

#include "audio/AudioPause.h"
#include "audio/BattleAmbience.h"
#include "audio/ResultScreenSound.h"
#include "audio/Clips.h"
#include "audio/FooterSound.h"
#include "audio/ingame_music.h"
#include "audio/interactive_sound_player.h"
#include "audio/music_sound_on_off.h"
#include "audio/music_value.h"
#include "audio/play_fx.h"
#include "audio/sound_value.h"
#include "platform/Binding.h"
#include "hud/InGameGUI.h"
#include "level/EnemyWaveSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/kit/FPSWalker.h"
#include "platform/ui/Widgets.h"
#include "scenes/LoadingPanel.h"
#include "scenes/MenuShop.h"
#include "scenes/MenuStore.h"

namespace ws::scene_audio {

namespace {

// With playOnAwake off, the source waits for another component to start it. BuildMenuMusic adds
// its source directly instead, so that one keeps the component's default.
AudioSource& QuietSource(GameObject& o) {
  auto& source = o.AddComponent<AudioSource>();
  source.playOnAwake = false;
  return source;
}

// substr cuts at the end of the string, so a name shorter than the prefix compares unequal instead
// of throwing: "Pa" against "Pack" compares "Pa" and gives false.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The effects player's operation for a button of this name inside the panel `in` (the nearest
// shop or store panel above it, or empty); null for a button that only clicks.
const char* ButtonSound(std::string_view name, std::string_view in) {
  // Tested before the panel, so a back button sounds the same everywhere, even with `in` empty.
  if (name == "Back" || name == "BackButton") return "play_back_sound";
  if (in == kWeaponSelectionPanel) {
    if (name == "BuyButton") return "play_buy_sound";
    if (name == "UpgradeButton") return "play_upgrade_sound";
    if (name == "PlayButton") return "play_equip_sound";
  }
  // The shop and the upgrade panel both name a button "BuyButton", so the panel decides: it gives
  // play_buy_sound in the shop and play_upgrade_sound here.
  if (in == kWeaponUpgradePanel && name == "BuyButton") return "play_upgrade_sound";
  if (in == menu_store::kItemStore || in == menu_store::kCoinStore || in == menu_store::kLevelItemStore) {
    // A prefix test, so "Pack1" and "Pack12" both match without being listed.
    if (StartsWith(name, "Pack")) return "play_buy_sound";
    if (name == menu_store::kPlayButton) return "play_btn_pressed";
  }
  if (in == "MainMenu" && name == "Play") return "play_btn_pressed";
  return nullptr;
}

// Walks the tree depth first. `in` is passed by value, so a panel's name reaches its descendants
// but not its siblings, and a listed panel inside another takes over for everything below it. The
// view points into the panel object's own name, which must not change during the walk.
void BindButtonSounds(GameObject& o, std::string_view in, play_fx& fx) {
  if (o.name == kWeaponSelectionPanel || o.name == kWeaponUpgradePanel || o.name == menu_store::kItemStore ||
      o.name == menu_store::kCoinStore || o.name == menu_store::kLevelItemStore || o.name == "MainMenu")
    in = o.name;
  // The sound is appended, so handlers already in the list stay. Walking the same tree twice would
  // add a second binding to each matching button.
  if (auto* button = o.GetComponent<Button>())
    if (const char* op = ButtonSound(o.name, in)) button->onClick.persistent.push_back(Binding::Make(fx, op));
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* c = o.child(i)) BindButtonSounds(*c, in, fx);
}

}  // namespace

// The switch comes second so that its mute is the one that holds after each frame; both come
// before the object's source so that a source playing as it wakes has its volume and mute.
void FollowSettings(GameObject& o, bool music) {
  o.AddComponent<music_sound_on_off>().isMusic = music;
  o.AddComponent<AudioPause>().isMusic = music;
}

// Has to run on the main camera before AddButtonSoundCues or AddLevelSoundCues, which look for
// play_fx there and bind no button without it.
void AddEffectsPlayer(GameObject& camera) {
  World& w = camera.world();
  FollowSettings(camera, false);
  QuietSource(camera);
  auto& fx = camera.AddComponent<play_fx>();
  fx.click = GameClip(w, "click");
  fx.back_btn = GameClip(w, "back");
  fx.buy_btn = GameClip(w, "buy");
  fx.upgrade_btn = GameClip(w, "upgrade");
  fx.weapon_equip_btn = GameClip(w, "equip");
  fx.medic_sound = GameClip(w, "medic");
  fx.request_air_strike = GameClip(w, "air_strike");
  fx.open_fire = GameClip(w, "open_fire");
  fx.mission_accomplish = GameClips(w, {"mission_accomplished_1", "mission_accomplished_2", "mission_accomplished_3"});
  fx.under_heavy_fire = GameClip(w, "under_heavy_fire");
  fx.player_killed = GameClips(w, {"player_killed_1", "player_killed_2"});
  fx.play_sound = GameClip(w, "play");
  fx.Lock = GameClip(w, "locked");
}

GameObject& BuildMenuMusic(World& world) {
  GameObject& o = world.CreateObject(kMenuMusic);
  FollowSettings(o, true);
  auto& source = o.AddComponent<AudioSource>();
  source.clip = GameClip(world, "menu_music");
  source.loop = true;
  return o;
}

GameObject& BuildLevelMusic(World& world, int level) {
  GameObject& o = world.CreateObject(kLevelMusic);
  FollowSettings(o, true);
  auto& music = o.AddComponent<ingame_music>();
  // Level 3 leaves remainder 1, so clip1 is level_music_1 and clip2 level_music_2; level 4 leaves
  // 0 and swaps them.
  const bool odd = level % 2 != 0;
  music.clip1 = GameClip(world, odd ? "level_music_1" : "level_music_2");
  music.clip2 = GameClip(world, odd ? "level_music_2" : "level_music_1");
  auto& source = QuietSource(o);  // ingame_music starts it
  source.clip = music.clip1;
  source.loop = true;
  // The component was added by FollowSettings above, so the result of GetComponent is used without
  // a null test.
  o.GetComponent<music_sound_on_off>()->victory_sound = GameClip(world, "victory");
  return o;
}

interactive_sound_player& BuildAnnouncer(World& world) {
  GameObject& o = world.CreateObject(kAnnouncer);
  // The announcer's lines are sounds: they follow the sound volume (it checks the switch itself).
  o.AddComponent<music_sound_on_off>().isMusic = false;
  QuietSource(o);
  auto& a = o.AddComponent<interactive_sound_player>();
  auto& w = world;
  // Numbered from 0, so a clip's place in this list equals its number; the other lists here start
  // at 1.
  a.mans_left = GameClips(w, {"mans_left_0", "mans_left_1", "mans_left_2", "mans_left_3", "mans_left_4", "mans_left_5"});
  a.dont_waste_bullet = GameClips(w, {"dont_waste_bullet_1", "dont_waste_bullet_2"});
  a.golden_bullet = GameClips(w, {"golden_bullet_1", "golden_bullet_2"});
  a.head_shot = GameClip(w, "head_shot");
  a.kill_them_all = GameClips(w, {"kill_them_all_1", "kill_them_all_2"});
  a.looser = GameClip(w, "looser");
  // play_fx is given the same three names, and shares open_fire and under_heavy_fire too, so a
  // changed recording is heard from both players.
  a.mission_accom = GameClips(w, {"mission_accomplished_1", "mission_accomplished_2", "mission_accomplished_3"});
  a.open_fire = GameClip(w, "open_fire");
  a.random_military_sound = GameClip(w, "random_military");
  a.request_air_support = GameClip(w, "request_air_support");
  a.shoot_for_head = GameClip(w, "shoot_for_head");
  a.try_again = GameClip(w, "try_again");
  a.try_some_time = GameClip(w, "try_some_time");
  a.under_heavy_fire = GameClip(w, "under_heavy_fire");
  a.you_are_notgood = GameClip(w, "you_are_notgood");
  a.you_not_forjob = GameClip(w, "you_not_forjob");
  a.you_are_spotted = GameClips(w, {"you_are_spotted_1", "you_are_spotted_2"});
  a.generic_mission_fail = GameClips(w, {"generic_mission_fail_1", "generic_mission_fail_2"});
  a.spotted_sound = GameClip(w, "spotted");
  a.wave_sounds = GameClips(w, {"wave_1", "wave_2", "wave_3"});
  a.fire_sound = GameClip(w, "fire");
  a.barrel_blast = GameClip(w, "barrel_blast");
  a.fail_music = GameClip(w, "fail_music");
  a.success_music = GameClip(w, "success_music");
  a.enemy_die_sound = GameClips(w, {"enemy_death_1", "enemy_death_2"});
  a.heli_destroy_sound = GameClip(w, "heli_destroy");
  return a;
}

// The object's name and its place directly under the player matter: AddLevelSoundCues finds it by
// them and hands it to the walker.
GameObject& AddFootsteps(GameObject& player) {
  World& w = player.world();
  GameObject& o = w.CreateObject(kFootsteps, &player);
  FollowSettings(o, false);
  QuietSource(o).clip = GameClip(w, "footstep");
  o.AddComponent<FooterSound>();
  return o;
}

void AddLevelSoundCues(World& world, InGameGUI& gui, EnemyWaveSystem& waves) {
  GameObject* player = world.FindWithTag("Player");
  auto* walker = player ? player->GetComponent<FPSWalker>() : nullptr;
  if (GameObject* feet = player ? player->FindChild(kFootsteps) : nullptr; feet && walker) walker->footsteps = *feet;

  auto* announcer = world.FindObjectOfType<interactive_sound_player>();
  BattleAmbience* ambience = nullptr;
  if (announcer) {
    // The ambience lives on the announcer's object and speaks through it, so without an announcer
    // there is none and the screens' cues are left without one.
    ambience = &announcer->gameObject().AddComponent<BattleAmbience>();
    ambience->announcer = *announcer;
  }
  GameObject* music = world.Find(kLevelMusic);
  // Captures by reference, so the announcer, ambience and music must be settled before the first
  // call. An empty screen reference is skipped, which lets the gift list hold gaps.
  auto cue = [&](const ObjectRef& screen, const char* kind) {
    GameObject* o = screen.get();
    if (!o) return;
    auto& s = o->AddComponent<ResultScreenSound>();
    s.screen = kind;
    if (announcer) s.announcer = *announcer;
    if (music) s.music = *music;
    s.waves = waves;
    if (ambience) s.ambience = *ambience;
  };
  cue(gui.level_success_panel, "won");
  cue(gui.level_fail_panel, "failed");
  cue(gui.ArmourUpgradedPanel, "reward");
  for (const ObjectRef& gift : gui.GiftWeaponPanel) cue(gift, "reward");

  AddButtonSoundCues(world, gui.gameObject());

  // ButtonSound has no entry for "ResumeButton", so the walk above leaves it alone and this is the
  // one sound bound to it here.
  GameObject* pause = gui.pause_panel.get();
  GameObject* resume_obj = pause ? pause->FindChild("ResumeButton") : nullptr;
  if (Button* resume = resume_obj ? resume_obj->GetComponent<Button>() : nullptr)
    if (GameObject* camera = world.MainCamera())
      if (auto* fx = camera->GetComponent<play_fx>()) resume->onClick.persistent.push_back(Binding::Make(*fx, "play_open_fire_sound"));
}

// The walk starts with no panel and does not look above `root`, so the root must be the panel
// itself or something over it; given a lone "Pack1" button, it would bind nothing.
void AddButtonSoundCues(World& world, GameObject& root) {
  GameObject* camera = world.MainCamera();
  if (auto* fx = camera ? camera->GetComponent<play_fx>() : nullptr) BindButtonSounds(root, {}, *fx);
}

void AddVolumeSliders(World& world, GameObject& panel) {
  GameObject& music = scene_ui::Element(world, kMusicVolume, &panel);
  auto& music_slider = music.AddComponent<Slider>();
  auto& music_setting = music.AddComponent<music_value>();
  // Setting and slider refer to each other: the setting holds the slider, and the slider's change
  // event calls the setting. The operation has the same name for music and sound, so the component
  // type alone keeps the two volumes apart.
  music_setting.sen_slider = music_slider;
  music_slider.onValueChanged.persistent.push_back(Binding::Dynamic(music_setting, "on_slider_change"));
  GameObject& sound = scene_ui::Element(world, kSoundVolume, &panel);
  auto& sound_slider = sound.AddComponent<Slider>();
  auto& sound_setting = sound.AddComponent<sound_value>();
  sound_setting.sen_slider = sound_slider;
  sound_slider.onValueChanged.persistent.push_back(Binding::Dynamic(sound_setting, "on_slider_change"));
}

}  // namespace ws::scene_audio
