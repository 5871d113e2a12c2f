#include "platform/audio/ClipLoader.h"

#include <sndfile.h>

#include <memory>

namespace ws {

namespace {

// Far beyond any music loop of the game: a bigger file is a mistake, not a clip.
constexpr sf_count_t kMaxFrames = sf_count_t(10) * 60 * 192000;
constexpr int kMaxChannels = 8;

struct FileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

}  // namespace

AudioClipPtr LoadClip(const std::string& path, std::string name, Log& log) {
  SF_INFO info{};
  std::unique_ptr<SNDFILE, FileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) {
    log.Warning("Audio clip " + path + " cannot be read (" + sf_strerror(nullptr) + "); it stays silent");
    return nullptr;
  }
  if (info.samplerate <= 0 || info.channels <= 0 || info.channels > kMaxChannels || info.frames < 0 ||
      info.frames > kMaxFrames) {
    log.Warning("Audio clip " + path + " has an unusable format (" + std::to_string(info.channels) + " channels, " +
                std::to_string(info.samplerate) + " Hz, " + std::to_string(info.frames) + " frames); it stays silent");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->frequency = info.samplerate;
  clip->channels = info.channels;
  clip->samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t got = sf_readf_float(file.get(), clip->samples.data(), info.frames);
  if (got != info.frames) {
    log.Warning("Audio clip " + path + " ends early (" + std::to_string(got) + " of " + std::to_string(info.frames) +
                " frames read); it stays silent");
    return nullptr;
  }
  clip->length = static_cast<float>(static_cast<double>(info.frames) / info.samplerate);
  return clip;
}

AudioClipPtr ClipLibrary::Get(std::string_view name, Log& log) {
  auto it = clips_.find(std::string(name));
  if (it != clips_.end()) return it->second;
  const std::string path = (folder.empty() ? std::string() : folder + "/") + std::string(name) + extension;
  AudioClipPtr clip = LoadClip(path, std::string(name), log);
  if (!clip) missing_.emplace_back(name);
  clips_.emplace(std::string(name), clip);
  return clip;
}

}  // namespace ws
