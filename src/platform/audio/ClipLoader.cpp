#include "platform/audio/ClipLoader.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/FileCache.h"

namespace ws {

namespace {

// Far beyond any clip or music loop of the game (ten minutes of 48 kHz stereo); a file that
// says it holds more is refused before anything is read.
constexpr sf_count_t kMaxSamples = sf_count_t(10) * 60 * 48000 * 2;
constexpr int kMaxChannels = 8;
constexpr int kMaxRate = 192000;
constexpr sf_count_t kChunkFrames = 16384;

struct FileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};
using File = std::unique_ptr<SNDFILE, FileCloser>;

// The header's frame count is only a claim: the samples are read in chunks, so a file that
// promises more than it holds costs no more memory than what it holds.
AudioClipPtr Decode(File file, const SF_INFO& info, std::string name, const std::string& label, Log& log) {
  if (info.samplerate <= 0 || info.samplerate > kMaxRate || info.channels <= 0 || info.channels > kMaxChannels ||
      info.frames < 0 || info.frames > kMaxSamples / info.channels) {
    log.Warning("Audio clip " + label + " has an unusable format (" + std::to_string(info.channels) + " channels, " +
                std::to_string(info.samplerate) + " Hz, " + std::to_string(info.frames) + " frames); it stays silent");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->frequency = info.samplerate;
  clip->channels = info.channels;
  const size_t channels = static_cast<size_t>(info.channels);
  std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * channels);
  sf_count_t total = 0;
  while (total < info.frames) {
    const sf_count_t want = std::min(kChunkFrames, info.frames - total);
    const sf_count_t got = sf_readf_float(file.get(), chunk.data(), want);
    if (got <= 0) break;
    clip->samples.insert(clip->samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got * info.channels));
    total += got;
  }
  if (total != info.frames) {
    log.Warning("Audio clip " + label + " ends early (" + std::to_string(total) + " of " + std::to_string(info.frames) +
                " frames read); it stays silent");
    return nullptr;
  }
  clip->length = static_cast<float>(static_cast<double>(info.frames) / info.samplerate);
  return clip;
}

// Bytes in memory as a file libsndfile can read.
struct Memory {
  const unsigned char* data;
  sf_count_t size;
  sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) { return static_cast<Memory*>(user)->size; }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<Memory*>(user);
  sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : 0;
  sf_count_t to = base + offset;
  if (to < 0 || to > m->size) return -1;
  m->pos = to;
  return to;
}
sf_count_t MemRead(void* out, sf_count_t count, void* user) {
  auto* m = static_cast<Memory*>(user);
  const sf_count_t n = std::max<sf_count_t>(0, std::min(count, m->size - m->pos));
  if (n > 0) std::memcpy(out, m->data + m->pos, static_cast<size_t>(n));
  m->pos += n;
  return n;
}
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<Memory*>(user)->pos; }

}  // namespace

AudioClipPtr LoadClip(const std::string& path, std::string name, Log& log) {
  SF_INFO info{};
  File file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) {
    log.Warning("Audio clip " + path + " cannot be read (" + sf_strerror(nullptr) + "); it stays silent");
    return nullptr;
  }
  return Decode(std::move(file), info, std::move(name), path, log);
}

AudioClipPtr LoadClipFromMemory(const void* data, size_t size, std::string name, const std::string& label, Log& log) {
  Memory m{static_cast<const unsigned char*>(data), static_cast<sf_count_t>(size)};
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  SF_INFO info{};
  File file(sf_open_virtual(&io, SFM_READ, &info, &m));
  if (!file) {
    log.Warning("Audio clip " + label + " cannot be read (" + sf_strerror(nullptr) + "); it stays silent");
    return nullptr;
  }
  return Decode(std::move(file), info, std::move(name), label, log);
}

namespace {
struct DecodedClips {};  // the process's cache of decoded clips
using Clips = FileCache<AudioClipPtr>;
}  // namespace

AudioClipPtr ClipLibrary::Get(std::string_view name, Log& log) {
  auto it = clips_.find(std::string(name));
  if (it != clips_.end()) return it->second;
  const std::string path = (folder.empty() ? std::string() : folder + "/") + std::string(name) + extension;
  // Every world plays the same clips: each file is decoded once while it stays the same.
  const std::optional<FileStamp> stamp = FileStampOf(path);
  if (stamp)
    if (auto shared = Clips::Shared<DecodedClips>().Find(path, *stamp)) {
      clips_.emplace(std::string(name), *shared);
      return *shared;
    }
  AudioClipPtr clip = LoadClip(path, std::string(name), log);
  if (clip && stamp) Clips::Shared<DecodedClips>().Keep(path, *stamp, clip);
  if (!clip) missing_.emplace_back(name);
  clips_.emplace(std::string(name), clip);
  return clip;
}

}  // namespace ws
