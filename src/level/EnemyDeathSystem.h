#pragma once
// On each enemy soldier: its death sound, and the effect left on the ground under the body
// a moment after it falls.
#include <vector>

#include "platform/World.h"
#include "platform/audio/AudioSource.h"

namespace ws {

class EnemyDeathSystem : public Behaviour {
 public:
  ObjectRef spineBone;                 // where the effect first attaches
  std::vector<AudioClipPtr> DieClips;  // one is chosen per soldier
  Ref<AudioSource> AS;                 // the soldier's own source, taken when it starts
  Template ps;                         // the death effect

  void Start() override;
  void PlaySound();
  void particleSpawn();

  static void Register(Ops<EnemyDeathSystem>& ops) {
    ops.add("PlaySound", &EnemyDeathSystem::PlaySound).add("particleSpawn", &EnemyDeathSystem::particleSpawn);
    ops.field("spineBone", &EnemyDeathSystem::spineBone)
        .field("DieClips", &EnemyDeathSystem::DieClips)
        .field("AS", &EnemyDeathSystem::AS)
        .field("ps", &EnemyDeathSystem::ps);
  }
};

}  // namespace ws
