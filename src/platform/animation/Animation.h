#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"

namespace ws {

struct AnimationClipInfo {
  std::string name;
  float length = 1;  // seconds of game time
  bool loop = false;
};

// Named clips played one at a time on game time: a clip plays for its length (a looping
// one until stopped) and a cross-fade records how long the blend takes.
class Animation : public Behaviour {
 public:
  std::vector<AnimationClipInfo> clips;
  std::string clip;                // the default clip
  bool playAutomatically = true;   // play `clip` each time the component is enabled

  void AddClip(std::string name, float length, bool loop = false);
  bool Play();  // the default clip
  bool Play(std::string_view name);
  bool CrossFade(std::string_view name, float fadeLength = 0.3f);
  void Stop();

  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;
  const std::string& current() const { return current_; }
  float fadeLength() const { return fade_; }

  void OnEnable() override;
  void OnDisable() override;

  static void Register(Ops<Animation>& ops) {
    ops.field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically);
  }

 private:
  const AnimationClipInfo* Find(std::string_view name) const;
  bool Begin(std::string_view name, float fade);

  std::string current_;
  double started_ = 0;
  float fade_ = 0;
  bool playing_ = false;
};

}  // namespace ws
