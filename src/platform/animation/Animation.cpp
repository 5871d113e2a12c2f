/*
 * Tracks which clip is playing by its name and start time alone. Play and CrossFade both go
 * through Begin, and whether a clip is still running is worked out from the game clock when asked,
 * so nothing needs updating each frame.
 */
#include "platform/animation/Animation.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace ws {

namespace {
constexpr double kTimeEps = 1e-9;  // game time is a sum of frame steps
}

void Animation::AddClip(std::string name, float length, bool loop) {
  clips.push_back(AnimationClipInfo{std::move(name), length, loop});
}

const AnimationClipInfo* Animation::Find(std::string_view name) const {
  for (auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

bool Animation::Begin(std::string_view name, float fade) {
  // An unknown name leaves the clip already playing untouched.
  if (!Find(name)) {
    world().log().Warning("Animation on " + gameObject().name + " has no clip named '" +
                          std::string(name) + "'");
    return false;
  }
  current_ = std::string(name);
  // Asking for the clip already playing restarts it from zero.
  started_ = world().time();
  fade_ = fade;
  playing_ = true;
  return true;
}

bool Animation::Play() { return Play(clip); }
bool Animation::Play(std::string_view name) { return Begin(name, 0); }
bool Animation::CrossFade(std::string_view name, float fadeLength) {
  return Begin(name, std::max(0.0f, fadeLength));
}

void Animation::Stop() { playing_ = false; }

bool Animation::IsPlaying(std::string_view name) const {
  if (!playing_ || current_ != name) return false;
  const AnimationClipInfo* c = Find(current_);
  if (!c) return false;
  // Ten steps of 0.1 sum to just under 1, so without the tolerance a one-second clip would run one
  // frame too long.
  return c->loop || world().time() - started_ + kTimeEps < c->length;
}

bool Animation::isPlaying() const { return playing_ && IsPlaying(current_); }

void Animation::OnEnable() {
  if (playAutomatically && !clip.empty()) Play();
}

void Animation::OnDisable() { Stop(); }

}  // namespace ws
