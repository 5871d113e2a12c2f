#pragma once
// The game's side of the kit's hooks, as a test sees it: a receiver that writes down every
// named operation the kit calls on it.
#include <memory>
#include <string>
#include <vector>

#include "platform/World.h"

namespace ws::test {

class HookReceiver : public Behaviour {
 public:
  std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
  void CallGameFail() { calls->push_back("CallGameFail"); }
  void KilledSound() { calls->push_back("play_player_killed_sound"); }
  void EnemyDiedNew() { calls->push_back("EnemyDiedNew"); }
  void PlaySound() { calls->push_back("PlaySound"); }
  void EnemyHeadShot() { calls->push_back("EnemyHeadShot"); }
  static void Register(Ops<HookReceiver>& ops) {
    ops.add("CallGameFail", &HookReceiver::CallGameFail)
        .add("play_player_killed_sound", &HookReceiver::KilledSound)
        .add("EnemyDiedNew", &HookReceiver::EnemyDiedNew)
        .add("PlaySound", &HookReceiver::PlaySound)
        .add("EnemyHeadShot", &HookReceiver::EnemyHeadShot);
  }
  size_t Count(const std::string& op) const { return std::count(calls->begin(), calls->end(), op); }
};

}  // namespace ws::test
