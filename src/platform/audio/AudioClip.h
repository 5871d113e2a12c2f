#pragma once
#include <memory>
#include <string>
#include <vector>

namespace ws {

// A sound as the game knows it: a name and a length. Samples are optional; a headless run
// needs only the length.
struct AudioClip {
  std::string name;
  float length = 0;            // seconds
  std::vector<float> samples;  // interleaved, -1 to 1; may be empty
  int frequency = 44100;
  int channels = 1;

  static std::shared_ptr<const AudioClip> Make(std::string name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->length = length;
    return c;
  }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace ws
