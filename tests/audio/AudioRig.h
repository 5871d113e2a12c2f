#pragma once
// One object with a quiet audio source and the audio behaviour under test, in a bare world.
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/audio/AudioSource.h"

namespace ws::test {

inline AudioClipPtr Clip(const std::string& name, float seconds = 1.0f) { return AudioClip::Make(name, seconds); }

template <class B>
struct AudioRig {
  World w;
  GameObject* obj = nullptr;
  AudioSource* source = nullptr;
  B* b = nullptr;
  // `setup` runs before the object wakes, as a scene editor's values would.
  template <class Setup>
  explicit AudioRig(Setup setup) {
    w.BeginBuild();
    obj = &w.CreateObject("speaker");
    source = &obj->AddComponent<AudioSource>();
    source->playOnAwake = false;
    b = &obj->AddComponent<B>();
    setup(*b);
    w.EndBuild();
    w.Step();  // Start
  }
  AudioRig() : AudioRig([](B&) {}) {}

  std::vector<std::string> Clips() const {
    std::vector<std::string> out;
    for (const AudioPlay& p : source->plays()) out.push_back(p.clip);
    return out;
  }
};

}  // namespace ws::test
