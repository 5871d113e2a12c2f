#pragma once
// The level's music: starts its object's source at a fixed volume and switches between the
// level's two tracks.
#include "platform/World.h"
#include "platform/audio/AudioClip.h"

namespace ws {

class ingame_music : public Behaviour {
 public:
  AudioClipPtr clip1;
  AudioClipPtr clip2;

  void Start() override;
  void change_music(int i);

  static void Register(Ops<ingame_music>& ops) {
    ops.add("change_music", &ingame_music::change_music);
    ops.field("clip1", &ingame_music::clip1).field("clip2", &ingame_music::clip2);
  }
};

}  // namespace ws
