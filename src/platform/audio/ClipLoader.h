#pragma once
// Sound files to clips: decoded through libsndfile (WAV, FLAC, OGG), so a clip carries its
// samples, rate, channels and real length. A file that cannot be read gives no clip and one
// warning that names it; the game plays on without that sound.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/AudioClip.h"

namespace ws {

// The clip in `path`, named `name`, or null (with a warning in `log`) when the file is
// missing, unreadable, empty of frames it promised or longer than a game ever needs.
AudioClipPtr LoadClip(const std::string& path, std::string name, Log& log);
// The same from the bytes of a file; `label` names it in the warning.
AudioClipPtr LoadClipFromMemory(const void* data, size_t size, std::string name, const std::string& label, Log& log);

// The clips of one folder by name ("click" is folder/click.wav), each decoded once per world.
// A clip that is missing stays missing for the run: its warning is written once.
class ClipLibrary {
 public:
  std::string folder;
  std::string extension = ".wav";

  AudioClipPtr Get(std::string_view name, Log& log);
  // Every name asked for whose file could not be read, in the order asked.
  const std::vector<std::string>& missing() const { return missing_; }
  size_t loadedCount() const { return clips_.size(); }

 private:
  std::unordered_map<std::string, AudioClipPtr> clips_;
  std::vector<std::string> missing_;
};

}  // namespace ws
