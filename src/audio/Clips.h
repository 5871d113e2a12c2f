#pragma once
// The game's sound files by name: content/audio/<name>.wav, decoded once per run. A clip
// whose file is missing is null (one warning names the file), and whatever holds it plays
// nothing in its place.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/World.h"
#include "platform/audio/AudioClip.h"

namespace ws {

class ClipLibrary;

std::string DefaultAudioFolder();
// The world's clip library, pointed at content/audio unless something chose another folder.
ClipLibrary& GameClipLibrary(World& world);
AudioClipPtr GameClip(World& world, std::string_view name);
// A list of clips, in the order named (a missing one stays in its place as null).
std::vector<AudioClipPtr> GameClips(World& world, std::initializer_list<std::string_view> names);

}  // namespace ws
