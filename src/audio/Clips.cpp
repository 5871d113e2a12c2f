/*
 * Looks up game sounds by name through the one clip library the world holds, giving it a folder on
 * first use.
 */
#include "audio/Clips.h"

#include "platform/ContentDir.h"
#include "platform/audio/ClipLoader.h"

namespace ws {

std::string DefaultAudioFolder() { return ContentDir() + "/audio"; }

ClipLibrary& GameClipLibrary(World& world) {
  ClipLibrary& library = world.service<ClipLibrary>();
  // An empty folder means none was chosen yet, so a folder set before the first lookup is kept.
  if (library.folder.empty()) library.folder = DefaultAudioFolder();
  return library;
}

AudioClipPtr GameClip(World& world, std::string_view name) { return GameClipLibrary(world).Get(name, world.log()); }

std::vector<AudioClipPtr> GameClips(World& world, std::initializer_list<std::string_view> names) {
  std::vector<AudioClipPtr> out;
  out.reserve(names.size());
  for (std::string_view n : names) out.push_back(GameClip(world, n));
  return out;
}

}  // namespace ws
