#pragma once
// The sound side of the scenes: the effects player every main camera carries, the music
// objects, the level's announcer and the volume sliders, each with its clips from
// content/audio.
#include "platform/World.h"

namespace ws {

class interactive_sound_player;
class InGameGUI;
class EnemyWaveSystem;

namespace scene_audio {
inline constexpr const char* kMenuMusic = "MenuMusic";
inline constexpr const char* kLevelMusic = "LevelMusic";
inline constexpr const char* kAnnouncer = "InteractiveSound";
inline constexpr const char* kFootsteps = "Footsteps";
inline constexpr const char* kMusicVolume = "MusicVolume";
inline constexpr const char* kSoundVolume = "SoundVolume";

// Volume from the saved setting (music_sound_on_off) and mute from the player's switch
// (AudioPause), for an object whose audio sources are added after this.
void FollowSettings(GameObject& o, bool music);
// Source, play_fx with every button and event clip, the sound volume and the sound switch.
void AddEffectsPlayer(GameObject& camera);
GameObject& BuildMenuMusic(World& world);
// The level's music: its first track is the level's own (one tune on odd levels, the other on
// even ones), its second the other tune, which the result screens switch to.
GameObject& BuildLevelMusic(World& world, int level);
interactive_sound_player& BuildAnnouncer(World& world);
// A footstep source under the player, sounded by the player's walker at each stride.
GameObject& AddFootsteps(GameObject& player);
// The level's sound cues that are not the kit's or the wave spawner's own: footsteps on the
// walker, the distant fighting, what each result and reward screen sounds like, and "Open
// fire!" from the effects player when the player resumes from the pause. Called once the
// level, its interface and its end screens are built.
void AddLevelSoundCues(World& world, InGameGUI& gui, EnemyWaveSystem& waves);
// The shop's and the stores' own button sounds, beside the click their handlers make: back,
// buy (a weapon, an item pack, a coin pack), upgrade, equip (the shop's play: the shown gun
// goes into the level) and the play buttons, for every such button under `root`.
void AddButtonSoundCues(World& world, GameObject& root);
// The music and sound volume sliders, under `panel`.
void AddVolumeSliders(World& world, GameObject& panel);
}  // namespace scene_audio

}  // namespace ws
