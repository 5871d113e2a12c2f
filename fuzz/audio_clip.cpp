// The clip loader on arbitrary bytes: any file in content/audio may be damaged or replaced.
#include <cstddef>
#include <cstdint>

#include "platform/Log.h"
#include "platform/audio/ClipLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ws::Log log;
  ws::AudioClipPtr clip = ws::LoadClipFromMemory(data, size, "fuzz", "fuzz.wav", log);
  if (clip) {
    // What the loader promises of a clip it hands out.
    if (clip->channels <= 0 || clip->frequency <= 0) __builtin_trap();
    if (clip->samples.size() % static_cast<size_t>(clip->channels) != 0) __builtin_trap();
    if (clip->length < 0) __builtin_trap();
  } else if (log.Count(ws::LogLevel::Warning) != 1) {
    __builtin_trap();  // a refused file says so, once
  }
  return 0;
}
